/*
 * Picks the light or dark variant of a named colour by the lightness of the palette's active
 * window colour, judged anew on each call, while the accent comes straight from the palette.
 */
#include "Core/Platform/StandardColors.h"

#include <array>

namespace StandardColors {

namespace {

struct Variants {
    QRgb light;
    QRgb dark;
};

// Indexed by Name, in declaration order.
constexpr std::array<Variants, 7> variants{{
    {qRgb(52, 199, 89), qRgb(48, 209, 88)},    // green
    {qRgb(255, 59, 48), qRgb(255, 69, 58)},    // red
    {qRgb(0, 122, 255), qRgb(10, 132, 255)},   // blue
    {qRgb(255, 149, 0), qRgb(255, 159, 10)},   // orange
    {qRgb(48, 176, 199), qRgb(64, 200, 224)},  // teal
    {qRgb(175, 82, 222), qRgb(191, 90, 242)},  // purple
    {qRgb(88, 86, 214), qRgb(94, 92, 230)},    // indigo
}};

} // namespace

bool isDarkAppearance(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

QColor color(Name name, const QPalette& palette) {
    // The enum value is the row index, so a Name added, removed or moved needs the same change in
    // the table.
    const Variants& v = variants[static_cast<size_t>(name)];
    return QColor::fromRgb(isDarkAppearance(palette) ? v.dark : v.light);
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Highlight);
}

} // namespace StandardColors
