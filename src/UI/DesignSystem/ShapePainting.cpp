/*
 * Draws antialiased rounded shapes and leaves the painter's pen, brush and hints as they were, by
 * saving and restoring around each shape.
 */
#include "UI/DesignSystem/ShapePainting.h"

#include <QPainter>

namespace ShapePainting {

void fillAndStrokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill,
                         const QColor& border, qreal lineWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    // A pen is centred on its path, so half its width would fall outside: a 0.75 line is moved in
    // by 0.375 and its outer edge meets the rect.
    const qreal inset = lineWidth / 2;
    painter.setPen(QPen(border, lineWidth));
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks by the same inset, which keeps the outline's corners concentric with the
    // fill's.
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
    painter.restore();
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& fill) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const qreal radius = rect.height() / 2;
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

} // namespace ShapePainting
