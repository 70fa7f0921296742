#pragma once

// Shared by the screenshot suites: a dark desktop palette, to see a view as a dark-mode user does, and
// saving a grabbed image where scripts/screenshots asks for it.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QString>

namespace ScreenshotSupport {

inline QPalette darkPalette() {
    QPalette palette(QColor(0x3c, 0x3c, 0x3e), QColor(0x28, 0x28, 0x2a));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor(0xe8, 0xe8, 0xea));
    }
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::PlaceholderText, QColor(0x98, 0x98, 0x9c));
    return palette;
}

// Saves `image` as `name`.png into $KELVO_SCREENSHOT_DIR when it is set.
inline void save(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
    }
}

}
