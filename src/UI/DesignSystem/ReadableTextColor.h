#pragma once

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

// Keeps `widget`'s text (WindowText, Text) in `color`, as the palette of its surroundings (its parent's)
// gives it, as dark or light as reading it on what is painted under the widget (paintedGround) takes: again
// whenever its palette changes (a switch of appearance) or it moves to another parent.
void keepTextReadable(QWidget& widget, std::function<QColor(const QPalette&)> color);
