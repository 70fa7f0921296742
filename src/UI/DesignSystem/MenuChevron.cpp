/*
 * Strokes a three-point line around a given centre and hands the painter back in the state it came
 * in.
 */
#include "UI/DesignSystem/MenuChevron.h"

#include <QPainter>
#include <QPolygonF>

namespace MenuChevron {

void stroke(QPainter& painter, const QPointF& centre, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal half = width / 2;
    // Y grows downwards, so the middle point is the tip: around (10, 10) the line runs through (7,
    // 8.5), (10, 11.5) and (13, 8.5).
    painter.drawPolyline(QPolygonF{centre + QPointF(-half, -1.5), centre + QPointF(0, 1.5), centre + QPointF(half, -1.5)});
    painter.restore();
}

}  // namespace MenuChevron
