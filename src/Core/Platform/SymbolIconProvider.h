#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QStringView>

// Draws system symbol names ("folder.fill", "plus.circle.fill") with the icon set compiled into the
// application. Symbol names stay plain data everywhere else; this is the one place that knows how they
// look. The names it knows are listed in SymbolIconTable.txt beside this file: add a line there to make a
// new symbol drawable.
namespace SymbolIconProvider {

bool contains(QStringView symbolName);

// The symbol filled with `tint`, scaled to fit `logicalSize` with its proportions kept and centred, on a
// transparent image of logicalSize × devicePixelRatio device pixels (rounded up) that carries that ratio.
// An unknown name or an empty size gives a null image. Safe to call from any thread.
QImage image(QStringView symbolName, QSizeF logicalSize, const QColor& tint, qreal devicePixelRatio = 1.0);

}
