#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The small downward chevron that marks a button opening a menu.
namespace MenuChevron {

constexpr qreal width = 6;

// Stroked in `color`, centred on `centre`.
void stroke(QPainter& painter, const QPointF& centre, const QColor& color);

}  // namespace MenuChevron
