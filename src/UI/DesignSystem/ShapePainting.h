#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The rounded shapes of badges and pills: filled, then outlined along the inside of their edge, so a
// border never makes the shape larger than its frame.
namespace ShapePainting {

void fillAndStrokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill,
                         const QColor& border, qreal lineWidth = 0.75);
// A capsule: corners of half the height.
void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& fill);

}
