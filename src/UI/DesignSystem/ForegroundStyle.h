#pragma once

#include <QColor>
#include <QPalette>

// The primary, secondary and tertiary foreground styles: the text colour of the surroundings, and the same
// colour toned down for supporting text (version lines, counts that need less weight) and for hints.
namespace ForegroundStyle {

QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);
// Fainter still, for hints and details that step back (placeholder lines, abbreviated hashes).
QColor tertiary(const QPalette& palette);
// A signal colour (coralSignal, aquamarine, a status colour) used for text on the window or a list, or on a
// translucent `fill` laid over either (a faint badge): as much darker (or lighter) as reading it there
// takes, its hue kept.
QColor signal(const QColor& color, const QPalette& palette, const QColor& fill = Qt::transparent);
// The tint of a symbol that acts (a chevron, a close mark, a button's symbol) on the window or a list, or
// on `fill` laid over either: as much darker (or lighter) as seeing its thin strokes there takes.
QColor control(const QColor& color, const QPalette& palette, const QColor& fill = Qt::transparent);

}
