#pragma once

#include "UI/DesignSystem/ReadablePalette.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

// The two appearances views are looked at and measured in: the style's own light palette, as a desktop
// without a colour theme gives it, and a dark desktop palette; each as the application paints with it
// (ReadablePalette).
namespace AppearancePalettes {

inline QPalette lightDesktop() { return QApplication::style()->standardPalette(); }

// A dark desktop's palette as it comes: built from its window and button colours, with every group's texts
// set alike, so a disabled control's text is its enabled colour. Its selection colour is its own: left
// unset, the light style's would fill in for it, and dark views would be measured on a colour they never get.
inline QPalette darkDesktop() {
    QPalette palette(QColor(0x3c, 0x3c, 0x3e), QColor(0x28, 0x28, 0x2a));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor(0xe8, 0xe8, 0xea));
    }
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::PlaceholderText, QColor(0x98, 0x98, 0x9c));
    palette.setColor(QPalette::Mid, QColor(0x48, 0x48, 0x4a));
    palette.setColor(QPalette::Highlight, QColor(0x3a, 0x7b, 0xd5));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    return palette;
}

inline QPalette light() { return ReadablePalette::repaired(lightDesktop()); }
inline QPalette dark() { return ReadablePalette::repaired(darkDesktop()); }

}  // namespace AppearancePalettes
