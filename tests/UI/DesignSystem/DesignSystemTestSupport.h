/*
 * Gives the design system's pixel tests fixed inputs and simple measures. A test takes a light or
 * dark palette, paints through a callback onto a solid ground, and reads colours back from the
 * returned image. Exact matches are rare once edges are smoothed, so colours are compared by
 * distance and pixels counted by a predicate.
 */
#pragma once

#include <QImage>
#include <QPainter>
#include <QPalette>

#include <functional>

// Palettes of a light and a dark desktop, and rendering of a paint function onto a known background.
namespace DesignSystemTest {

inline QPalette palette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(36, 36, 40) : QColor(246, 246, 246));
    palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
    palette.setColor(QPalette::Highlight, QColor(40, 110, 230));
    return palette;
}

inline QImage render(QSize size, const QColor& background, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    paint(painter);
    // The painter must finish before the image is handed back, as none may still be active on it.
    painter.end();
    return image;
}

// `top` composed over an opaque `bottom`.
inline QColor over(const QColor& top, const QColor& bottom) {
    // White at alpha 56 over a red of 40 gives 255 * 0.22 + 40 * 0.78, about 87.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)), float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// Runs from 0 to 765; alpha is left out, so colours differing only in opacity are at distance 0.
inline int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

inline int countPixels(const QImage& image, const std::function<bool(const QColor&)>& matches) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixelColor(x, y))) ++count;
    return count;
}

} // namespace DesignSystemTest
