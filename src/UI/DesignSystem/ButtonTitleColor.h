#pragma once

#include <QColor>
#include <QPalette>

#include <functional>

class QAbstractButton;
class QWidget;

// `color` as dark or light as reading it takes on every colour the widget style paints a push button's
// face with in `palette` (a style may lay a gradient over the button colour) and on the window around it,
// for a flat button or one whose face lets the window show. `widget` names the style (the application's
// without one).
QColor buttonTitleColor(const QColor& color, const QPalette& palette, const QWidget* widget = nullptr);

// Draws `button`'s title in `color` (taken from the palette in force) while it is enabled (a disabled button
// keeps the desktop's grey), made readable as buttonTitleColor makes it and on what is painted under the
// button (paintedGround): again whenever the button's palette changes, so the title follows a switch of
// appearance.
void keepButtonTitleColor(QAbstractButton& button, std::function<QColor(const QPalette&)> color);
