#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QList>
#include <QPalette>

#include "Core/Models/WorkingCopyModels.h"

// The application's own colours; views take them from here and keep no copies. The brand and graph colours
// are fixed sRGB values built once on first use. The diff colours derive from the desktop's standard
// colours, so they follow the light or dark appearance of `palette`.
namespace KelvoTheme {

QColor cobalt();
QColor aquamarine();
QColor abyss();
QColor coralSignal();   // the signal colour of conflicts, failures and warnings

const QList<QColor>& graphLaneColors();   // six colours
// The lane's colour, repeating every six lanes. A negative index is mirrored (-1 gives lane 1), not
// counted from the end.
QColor laneColor(qsizetype index);

// The badge colour of a file status; a conflict takes the signal colour itself.
QColor statusColor(FileStatus status, const QPalette& palette = QGuiApplication::palette());

QColor diffAddBackground(const QPalette& palette = QGuiApplication::palette());
QColor diffAddGutter(const QPalette& palette = QGuiApplication::palette());
QColor diffDeleteBackground(const QPalette& palette = QGuiApplication::palette());
QColor diffDeleteGutter(const QPalette& palette = QGuiApplication::palette());
QColor diffHunkHeaderBackground(const QPalette& palette = QGuiApplication::palette());

// `color` with its opacity multiplied by `opacity`: the one way views tone down a theme or standard colour.
QColor withOpacity(QColor color, qreal opacity);

}
