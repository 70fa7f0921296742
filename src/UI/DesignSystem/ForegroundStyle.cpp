#include "UI/DesignSystem/ForegroundStyle.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/TextContrast.h"

namespace ForegroundStyle {

namespace {

// `color` made readable, to `target`, on the window and on the text background, each under `fill`. A
// list made see-through (a transparent text background, so the panel under it shows) has the window
// under its rows, not black.
QColor readableOnWindowAndBase(const QColor& color, const QPalette& palette, const QColor& fill, double target) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor base = TextContrast::laidOver(palette.color(QPalette::Active, QPalette::Base), window);
    return TextContrast::readableOnEach(
        color, {TextContrast::laidOver(fill, window), TextContrast::laidOver(fill, base)}, target);
}

// The primary colour toned down by `opacity`, but no further than reading it on the window and on the
// text background (lists, fields) allows: supporting text steps back, it does not vanish.
QColor tonedDown(const QPalette& palette, qreal opacity) {
    return signal(KelvoTheme::withOpacity(primary(palette), opacity), palette);
}

}  // namespace

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QColor secondary(const QPalette& palette) { return tonedDown(palette, 0.55); }

QColor tertiary(const QPalette& palette) { return tonedDown(palette, 0.32); }

QColor signal(const QColor& color, const QPalette& palette, const QColor& fill) {
    return readableOnWindowAndBase(color, palette, fill, TextContrast::targetForText);
}

QColor control(const QColor& color, const QPalette& palette, const QColor& fill) {
    return readableOnWindowAndBase(color, palette, fill, TextContrast::targetForControls);
}

} // namespace ForegroundStyle
