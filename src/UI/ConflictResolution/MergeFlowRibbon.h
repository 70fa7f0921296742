#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QStringView>

class QPainter;
class QPalette;

// The strip between a side column and the merged column of a conflict row: a translucent band flowing
// from the side into the merged result, with a round badge at its centre that takes or gives back the
// side. While the side is taken (active) the band fills the strip and the badge turns solid.
namespace MergeFlowRibbon {

constexpr qreal width = 48;
constexpr qreal badgeDiameter = 24;

enum class Direction { leftToCenter, rightToCenter };

// The band for a strip: full height at the side column, narrowing in an S-curve to the middle 72 % at the
// merged column while inactive; the whole strip while active.
QPainterPath bandPath(const QRectF& strip, Direction direction, bool isActive);
QRectF badgeRect(const QRectF& strip);

void paint(QPainter& painter, const QRectF& strip, Direction direction, const QColor& color, bool isActive,
           bool isHovering, QStringView symbol, const QPalette& palette);

}  // namespace MergeFlowRibbon
