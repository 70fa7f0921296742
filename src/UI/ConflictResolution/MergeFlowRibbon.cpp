/*
 * Paints the connector between two columns of a conflict row from the state passed in, keeping
 * none of its own. The band is drawn first, then the badge's shadow, fill, outline and symbol over
 * it. The band and badge shapes come from separate functions that take the same strip as paint.
 */
#include "UI/ConflictResolution/MergeFlowRibbon.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/ConflictResolution/ConflictPainting.h"

#include <QPainter>
#include <QPalette>

namespace MergeFlowRibbon {

QPainterPath bandPath(const QRectF& strip, Direction direction, bool isActive) {
    const qreal w = strip.width();
    const qreal h = strip.height();
    const qreal source = direction == Direction::leftToCenter ? 0 : w;
    const qreal target = w - source;
    // The control points lie just past and just before the middle, measured from the side column.
    // For a 48-wide strip flowing from the left, a is 26.4 and b is 21.6; from the right they
    // swap. Their overlap steepens the middle of the curve.
    const qreal a = source + 0.55 * (target - source);
    const qreal b = source + 0.45 * (target - source);
    const qreal top = isActive ? 0 : 0.14 * h;
    const qreal bottom = isActive ? h : 0.86 * h;

    QPainterPath path(QPointF(source, 0));
    path.cubicTo(QPointF(a, 0), QPointF(b, top), QPointF(target, top));
    path.lineTo(target, bottom);
    path.cubicTo(QPointF(b, bottom), QPointF(a, h), QPointF(source, h));
    path.closeSubpath();
    // The shape is built from the origin, so it has to be moved to the strip's place at the end.
    path.translate(strip.topLeft());
    return path;
}

QRectF badgeRect(const QRectF& strip) {
    return {strip.center().x() - badgeDiameter / 2, strip.center().y() - badgeDiameter / 2, badgeDiameter,
            badgeDiameter};
}

void paint(QPainter& painter, const QRectF& strip, Direction direction, const QColor& color, bool isActive,
           bool isHovering, QStringView symbol, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath band = bandPath(strip, direction, isActive);
    painter.fillPath(band, KelvoTheme::withOpacity(color, isActive ? 0.24 : (isHovering ? 0.16 : 0.08)));
    if (isActive) painter.strokePath(band, QPen(KelvoTheme::withOpacity(color, 0.42), 1));

    const QRectF badge = badgeRect(strip);
    // A soft shadow one point below the badge, darker under the pointer.
    painter.setPen(Qt::NoPen);
    // The rings overlap, so the shadow is darkest next to the badge and fades outwards. Each has a
    // third of the opacity: at 0.08 that is alpha 6 of 255.
    for (int ring = 3; ring >= 1; --ring) {
        painter.setBrush(QColor(0, 0, 0, int((isHovering ? 0.2 : 0.08) * 255 / 3)));
        painter.drawEllipse(badge.translated(0, 1).adjusted(-ring, -ring, ring, ring));
    }
    painter.setBrush(isActive ? color : palette.color(QPalette::Base));
    painter.drawEllipse(badge);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(KelvoTheme::withOpacity(color, isActive ? 0.9 : 0.45), 1));
    // Half a unit of inset keeps the one-wide outline inside the badge's edge.
    painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
    ConflictPainting::paintSymbol(painter, badge.adjusted(6, 6, -6, -6), symbol, isActive ? QColor(Qt::white) : color);
    painter.restore();
}

}  // namespace MergeFlowRibbon
