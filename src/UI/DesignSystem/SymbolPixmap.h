#pragma once

#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QStringView>

// A symbol drawn by the icon provider, tinted and sized for painting, and kept in Qt's pixmap cache: item
// delegates repaint rows all the time and must not render an SVG for each of them. Main thread only.
// An unknown symbol gives a null pixmap.
QPixmap symbolPixmap(QStringView symbolName, QSizeF logicalSize, const QColor& tint, qreal devicePixelRatio);
