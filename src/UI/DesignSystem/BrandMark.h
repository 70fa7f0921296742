#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The application's logo: two curved wings, the upper one over the lower one. Every point of a wing is a
// fraction of the square it fills, so the mark scales to any size. In colour each wing carries a brand
// gradient; in monochrome both take the foreground colour of their surroundings, the upper wing lighter.
namespace BrandMark {

// The wings within a square of `size`, from the origin.
QPainterPath upperWingPath(QSizeF size);
QPainterPath lowerWingPath(QSizeF size);

// Draws the mark in the largest square centred in `rect`; `foreground` colours the monochrome form.
void paint(QPainter& painter, const QRectF& rect, bool monochrome, const QColor& foreground = {});

// The application's icon: the coloured mark on a dark brand tile with rounded corners, `pixelSize`
// pixels square. It is the icon of the windows and of the About window.
QImage applicationIconImage(int pixelSize);
QIcon applicationIcon();
// The tile's corner radius for a side of `side`.
qreal applicationIconCornerRadius(qreal side);

}
