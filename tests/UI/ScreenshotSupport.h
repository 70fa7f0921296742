#pragma once

// Saving what a Screenshots test shows, to be looked at: scripts/screenshots sets KELVO_SCREENSHOT_DIR.
// Every widget shown is measured, too: each text and control it paints must read.

#include "support/MarksReadAsPainted.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace ScreenshotSupport {

// Saves `image` as `name`.png when KELVO_SCREENSHOT_DIR is set.
inline void save(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("KELVO_SCREENSHOT_DIR");
    if (!folder.isEmpty() && !image.isNull()) {
        EXPECT_TRUE(image.save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
    }
}

// Grabs `widget` as it is painted now; fails the test when nothing can be grabbed, or when a text or a
// control it paints does not read. Saved as `name`.png when KELVO_SCREENSHOT_DIR is set.
inline QImage save(QWidget& widget, const QString& name) {
    const QImage image = widget.grab().toImage();
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    save(image, name);
    expectEveryMarkReads(widget, image, name);
    return image;
}

}  // namespace ScreenshotSupport
