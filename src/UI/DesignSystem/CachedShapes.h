#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Shapes a list paints on every row, drawn from a pixmap made once for each size, colour, place within a
// device pixel and device pixel ratio: antialiasing and stroking a rounded outline costs more than all the
// text of a row, and a list shows the same card hundreds of times.
namespace CachedShapes {

// What ShapePainting::fillAndStrokeInside draws. A painter that scales, rotates or composes otherwise than
// over what lies below draws the shape itself.
void fillAndStrokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill,
                         const QColor& border, qreal lineWidth = 0.75);

}
