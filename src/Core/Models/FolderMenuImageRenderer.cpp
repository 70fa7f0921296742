/*
 * Draws small menu pictures into transparent images whose pixel count is the logical size times
 * the device pixel ratio. Both public functions start from the same blank square and paint on it
 * in logical coordinates. An untinted symbol skips this canvas and is handed back as the icon
 * provider made it, so the requested size then matters just for the blank fallback.
 */
#include "Core/Models/FolderMenuImageRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

#include "Core/Platform/SymbolIconProvider.h"

namespace {

// A transparent square of `size` logical pixels, ready to paint on in logical coordinates.
QImage emptySquare(qreal size, qreal devicePixelRatio) {
    // Rounding up keeps a fractional edge: size 15 at ratio 1.5 needs 22.5 pixels and gets 23. A
    // size of zero or less gives a null image, which callers test before painting.
    const int pixels = qCeil(std::max(0.0, size) * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace

namespace FolderMenuImageRenderer {

QImage symbolImage(QStringView symbolName, std::optional<FolderTint> tint, qreal size, qreal devicePixelRatio) {
    const QSizeF ownSize(symbolPointSize, symbolPointSize);
    if (!tint) {
        const QImage mask = SymbolIconProvider::image(symbolName, ownSize, Qt::black, devicePixelRatio);
        return mask.isNull() ? emptySquare(size, devicePixelRatio) : mask;
    }

    QImage image = emptySquare(size, devicePixelRatio);
    // At size 16 the side is 12.5 and the offset below 1.75; at size 10 they are 10 and 0.
    const qreal side = std::min(std::max(0.0, size), symbolPointSize);
    const QImage symbol = SymbolIconProvider::image(symbolName, QSizeF(side, side), color(*tint), devicePixelRatio);
    if (symbol.isNull() || image.isNull()) return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal offset = (size - side) / 2;
    painter.drawImage(QRectF(offset, offset, side, side), symbol);
    return image;
}

QImage colorSwatch(FolderTint tint, qreal size, qreal devicePixelRatio) {
    QImage image = emptySquare(size, devicePixelRatio);
    if (image.isNull()) return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath swatch;
    // The inset leaves room for the outline, half of whose 0.75 width falls outside the path.
    swatch.addRoundedRect(QRectF(0, 0, size, size).adjusted(1, 1, -1, -1), 3.5, 3.5);
    painter.fillPath(swatch, color(tint));
    QColor outline(Qt::white);
    outline.setAlphaF(0.28f);
    painter.strokePath(swatch, QPen(outline, 0.75));
    return image;
}

} // namespace FolderMenuImageRenderer
