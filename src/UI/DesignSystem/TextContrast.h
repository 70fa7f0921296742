#pragma once

#include <QColor>
#include <QList>

// Keeps text readable: secondary and coloured texts are toned-down or brand colours, which on some
// backgrounds fall below the 4.5:1 contrast that small text needs. Colours are compared as the eye sees
// them (relative luminance of sRGB), after a translucent text colour is laid over its background.
namespace TextContrast {

constexpr double minimumForText = 4.5;
// What an icon that acts (a button's symbol, a close mark, a disclosure chevron) needs on its ground.
constexpr double minimumForControls = 3;
// What a text colour is chosen to reach: above the minimum, because glyphs are anti-aliased and the
// painter blends translucent fills in 8 bits. A text reads by its strongest pixels, and those of a small or
// thin glyph (a minus sign, a "?", a branch name at 10.5 points) are mostly edge: they fall as much as a
// fifth short of the pen.
constexpr double targetForText = 6;
// What the smallest texts (a code view's line numbers and code) are chosen to reach: their strokes are a
// pixel thin, so even their strongest pixels stay well short of the pen; a lone quote mark or dash at the
// sizes code is drawn peaks at three quarters of it.
constexpr double targetForSmallText = 8;
// What the tint of a symbol that acts is chosen to reach: a symbol's strokes are thinner than a pixel at
// the sizes buttons and rows draw them, so its strongest pixels carry about half of the tint.
constexpr double targetForControls = 12;

// `top` laid over `bottom` (opaque; a translucent `bottom` counts as laid over black): what the eye sees.
QColor laidOver(const QColor& top, const QColor& bottom);

// The contrast ratio, from 1 (no contrast) to 21 (black on white), of `foreground` drawn over `background`.
// A translucent background counts as laid over black.
double ratio(const QColor& foreground, const QColor& background);

// `foreground` as drawn over `background`, moved towards black on a light background or white on a dark
// one just far enough to reach `minimum`; unchanged, but opaque, when it reaches it already. Its hue stays.
// It comes in the 8 bits a channel it is painted with, so it reaches `minimum` as painted, too. Each answer
// is worked out once and kept, so a painter may ask it for every text it draws.
QColor readable(const QColor& foreground, const QColor& background, double minimum = targetForText);

// Lets go of the colours `readable` kept: the appearance changed, and its pairs will not be asked again.
void forgetChosenColors();

// `foreground` made readable on each of `backgrounds` in turn: for a text that may sit on any of them (the
// window and a list, a button and the window around it), or a signal colour used as text. On backgrounds
// all light (or all dark) each step only adds to what the earlier ones reached.
QColor readableOnEach(const QColor& foreground, const QList<QColor>& backgrounds,
                      double minimum = targetForText);

// A text meant to be `foreground`, drawn on `fill` (translucent or not) that is painted over `ground` (the
// opaque colour under the fill: a list, a selected row's tint, a banner): made readable on what the eye
// sees there. Every painter that draws text on a tint or a fill asks this, with the ground it paints on.
QColor onFill(const QColor& foreground, const QColor& fill, const QColor& ground, double minimum = targetForText);

}  // namespace TextContrast
