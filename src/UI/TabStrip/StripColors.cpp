#include "UI/TabStrip/StripColors.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"

namespace StripColors {

namespace {

QColor designed(StripButton::Tone tone, const QPalette& palette) {
    switch (tone) {
    case StripButton::Tone::primary:
        return ForegroundStyle::primary(palette);
    case StripButton::Tone::secondary:
        return ForegroundStyle::secondary(palette);
    case StripButton::Tone::tertiary:
        return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.3);
    }
    return ForegroundStyle::primary(palette);
}

}  // namespace

QColor tone(StripButton::Tone tone, const QPalette& palette) {
    // Readable on the strip (the window) and on a highlighted tab (the control background, the text
    // background) alike; the fainter tones darken (or lighten) as little as that takes.
    return ForegroundStyle::signal(designed(tone, palette), palette);
}

QColor symbolTone(StripButton::Tone tone, const QPalette& palette) {
    return ForegroundStyle::control(designed(tone, palette), palette);
}

QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Base); }

QColor separator(const QPalette& palette) {
    return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.13);
}

} // namespace StripColors
