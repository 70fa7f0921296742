#include "UI/DesignSystem/ForegroundStyle.h"

#include "Core/Models/KelvoTheme.h"

namespace ForegroundStyle {

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QColor secondary(const QPalette& palette) {
    return KelvoTheme::withOpacity(primary(palette), 0.55);
}

QColor tertiary(const QPalette& palette) {
    return KelvoTheme::withOpacity(primary(palette), 0.32);
}

} // namespace ForegroundStyle
