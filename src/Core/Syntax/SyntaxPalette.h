#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The token classes of highlighted code and their colours. The highlighter hands out classes only; views
// turn them into colours when they paint, so a change between the light and the dark appearance recolours
// highlighted text without highlighting it again.
enum class SyntaxTokenClass : quint8 { keyword, typeName, string, number, comment, attribute, property, function };

namespace SyntaxPalette {

// The colour of a token class for the dark or the light appearance.
QColor color(SyntaxTokenClass tokenClass, bool darkAppearance);
// The same for the appearance `palette` shows (judged from its window colour).
QColor color(SyntaxTokenClass tokenClass, const QPalette& palette = QGuiApplication::palette());

inline QColor property(const QPalette& palette = QGuiApplication::palette()) {
    return color(SyntaxTokenClass::property, palette);
}

}  // namespace SyntaxPalette
