/*
 * Supplies the colours the terminal screen hands to libvterm and the host paints with, fixed
 * except for the selection, which is worked out from the accent colour at each call.
 */
#include "UI/Terminal/TerminalPalette.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"

namespace TerminalPalette {

// Built once; a colour's place is its palette index, so 9 is the bright form of 1.
const QList<QColor>& ansiColors() {
    static const QList<QColor> colors{
        {40, 44, 52},    {232, 92, 86},   {61, 200, 138},  {240, 189, 72},
        {87, 164, 250},  {199, 118, 240}, {56, 204, 214},  {220, 225, 232},
        {110, 118, 134}, {255, 122, 115}, {92, 227, 168},  {255, 214, 107},
        {128, 194, 255}, {224, 153, 255}, {107, 232, 242}, {255, 255, 255},
    };
    return colors;
}

QColor background() { return QColor::fromRgbF(0.085f, 0.095f, 0.115f); }
QColor foreground() { return QColor::fromRgbF(0.9f, 0.92f, 0.95f); }
QColor caret() { return QColor::fromRgbF(0.14f, 0.8f, 0.76f); }
QColor selection() { return KelvoTheme::withOpacity(StandardColors::accent(), 0.35); }

}  // namespace TerminalPalette
