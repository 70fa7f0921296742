#pragma once

#include <QColor>
#include <QPalette>

// The primary and secondary foreground styles: the text colour of the surroundings, and the same colour
// toned down for supporting text (version lines, counts that need less weight).
namespace ForegroundStyle {

QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);

}
