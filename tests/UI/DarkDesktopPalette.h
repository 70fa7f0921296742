#pragma once

#include <QColor>
#include <QPalette>

// A dark desktop palette, to see a window or sheet as a dark-mode user does.
inline QPalette darkDesktopPalette() {
    QPalette palette(QColor(0x3c, 0x3c, 0x3e), QColor(0x28, 0x28, 0x2a));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor(0xe8, 0xe8, 0xea));
    }
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::PlaceholderText, QColor(0x98, 0x98, 0x9c));
    return palette;
}
