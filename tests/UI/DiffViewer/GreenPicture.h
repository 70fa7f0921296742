#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// The bytes of a PNG picture of `width` × `height` pixels, all green.
inline QByteArray greenPictureBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
