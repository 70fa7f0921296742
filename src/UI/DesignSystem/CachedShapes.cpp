/*
 * Paints a filled and outlined rounded rectangle by way of QPixmapCache: a hit costs one
 * drawPixmap, while a miss first renders the shape through ShapePainting. Painters that a plain
 * copied pixmap would not suit go straight to ShapePainting, so both routes share one drawing
 * routine.
 */
#include "UI/DesignSystem/CachedShapes.h"

#include "UI/DesignSystem/ShapePainting.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace CachedShapes {

void fillAndStrokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill,
                         const QColor& border, qreal lineWidth) {
    const QPaintDevice* device = painter.device();
    if (!device || painter.transform().type() > QTransform::TxTranslate ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || rect.isEmpty()) {
        ShapePainting::fillAndStrokeInside(painter, rect, cornerRadius, fill, border, lineWidth);
        return;
    }
    const qreal ratio = device->devicePixelRatioF();
    // The pixmap lands on whole device pixels; the shape keeps its place within the first one, so its
    // antialiased edges come out as they would drawn directly.
    const QPointF onDevice = painter.transform().map(rect.topLeft()) * ratio;
    // At ratio 2, a left edge at 10.3 falls on device pixel 20.6, so the shape starts 0.3 into its
    // pixmap.
    const QPointF within = (onDevice - QPointF(std::floor(onDevice.x()), std::floor(onDevice.y()))) / ratio;
    // %a writes a double exactly, so sizes that differ only slightly never share a key.
    const QString key = QString::asprintf("kelvo-shape/%a/%a/%a/%a/%a/%016llx/%016llx/%a/%a", rect.width(), rect.height(),
                                          within.x(), within.y(), cornerRadius, qulonglong(fill.rgba64()), qulonglong(border.rgba64()), lineWidth,
                                          ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Rounded up plus one spare pixel: 100 wide, 0.3 in, at ratio 2 gives 201 + 1.
        pixmap = QPixmap(int(std::ceil((within.x() + rect.width()) * ratio)) + 1,
                         int(std::ceil((within.y() + rect.height()) * ratio)) + 1);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter shape(&pixmap);
        ShapePainting::fillAndStrokeInside(shape, QRectF(within, rect.size()), cornerRadius, fill, border, lineWidth);
        shape.end();
        QPixmapCache::insert(key, pixmap);
    }
    // Taking the offset off again puts the pixmap's corner on a whole device pixel, here 10.0.
    painter.drawPixmap(rect.topLeft() - within, pixmap);
}

}  // namespace CachedShapes
