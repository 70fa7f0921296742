#pragma once

#include <QColor>
#include <QPalette>

// A dark desktop palette, for the screenshot suites to show views as a dark-mode user sees them.
inline QPalette darkDesktopPalette() {
    QPalette palette(QColor(0x3c, 0x3c, 0x3e), QColor(0x28, 0x28, 0x2a));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor(0xe8, 0xe8, 0xea));
    }
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::PlaceholderText, QColor(0x98, 0x98, 0x9c));
    palette.setColor(QPalette::Mid, QColor(0x48, 0x48, 0x4a));
    return palette;
}
