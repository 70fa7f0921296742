#pragma once

#include <QPalette>
#include <QRectF>

class QPainter;

// The rounded box behind a text field that a view draws itself (a borderless field inside it): the
// text-background colour, outlined with a hairline inside its edge.
namespace TextFieldFrame {

void paint(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QPalette& palette);

}
