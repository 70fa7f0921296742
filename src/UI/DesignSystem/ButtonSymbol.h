#pragma once

#include <QColor>
#include <QPalette>
#include <QSizeF>
#include <QString>

#include <functional>

class QAbstractButton;

// Gives `button` the symbol `symbolName` as its icon, `size` points, in `tint` (taken from the palette in
// force) as dark or light as seeing a symbol that acts takes on what is painted under the button
// (paintedGround): again whenever the button's palette changes, so the symbol follows a switch of
// appearance rather than keeping the colours it was first drawn in.
void keepButtonSymbol(QAbstractButton& button, const QString& symbolName, QSizeF size,
                      std::function<QColor(const QPalette&)> tint);
