#include "UI/DesignSystem/ForegroundStyle.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/TextContrast.h"

namespace ForegroundStyle {

namespace {

// The primary colour toned down by `opacity`, but no further than reading it on the window and on the
// text background (lists, fields) allows: supporting text steps back, it does not vanish.
QColor tonedDown(const QPalette& palette, qreal opacity) {
    const QColor toned = KelvoTheme::withOpacity(primary(palette), opacity);
    const QColor onWindow = TextContrast::readable(toned, palette.color(QPalette::Active, QPalette::Window));
    return TextContrast::readable(onWindow, palette.color(QPalette::Active, QPalette::Base));
}

}  // namespace

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QColor secondary(const QPalette& palette) { return tonedDown(palette, 0.55); }

QColor tertiary(const QPalette& palette) { return tonedDown(palette, 0.32); }

} // namespace ForegroundStyle
