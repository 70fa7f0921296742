#pragma once

#include <QColor>
#include <QList>

// The embedded terminal's fixed colour scheme: dark in every appearance, so programs that assume a dark
// terminal stay readable.
namespace TerminalPalette {

// The 16 ANSI colours (black, red, green, yellow, blue, magenta, cyan, white, then their bright forms).
const QList<QColor>& ansiColors();
QColor background();
QColor foreground();
QColor caret();
// The selection, over the text: the accent colour at 35 % opacity.
QColor selection();

}  // namespace TerminalPalette
