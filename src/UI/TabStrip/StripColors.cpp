#include "UI/TabStrip/StripColors.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"

namespace StripColors {

QColor tone(StripButton::Tone tone, const QPalette& palette) {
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

QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Base); }

QColor separator(const QPalette& palette) {
    return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.13);
}

} // namespace StripColors
