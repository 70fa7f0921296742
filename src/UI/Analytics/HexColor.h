#pragma once

#include <QColor>
#include <QStringView>

// The opaque sRGB colour a hex text names: characters other than letters and digits are stripped from both
// ends ("#64748B"), an optional "0x" prefix is skipped, and the hex digits at the start are read as one
// number whose low 24 bits are red, green and blue. No digit reads as 0 (black); a number too large for
// 64 bits as all bits set (white).
QColor colorFromHex(QStringView hex);
