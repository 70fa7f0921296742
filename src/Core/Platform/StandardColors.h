#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The desktop's standard named colours and the user's accent colour, as views use them beside the
// application's own colours. The named colours have a light and a dark variant; Qt 6.4 cannot report the
// colour scheme, so the appearance is judged from the palette's window colour.
namespace StandardColors {

enum class Name { green, red, blue, orange, teal, purple, indigo };

bool isDarkAppearance(const QPalette& palette = QGuiApplication::palette());
QColor color(Name, const QPalette& palette = QGuiApplication::palette());
QColor accent(const QPalette& palette = QGuiApplication::palette());   // the palette's highlight

}
