/*
 * Holds one light and one dark colour per token class and picks between them by appearance. The
 * overload taking a palette only decides which appearance applies, then defers to the one taking a
 * flag.
 */
#include "Core/Syntax/SyntaxPalette.h"

#include "Core/Platform/StandardColors.h"

#include <array>

namespace SyntaxPalette {

namespace {

struct Pair {
    QColor light;
    QColor dark;
};

// Indexed by SyntaxTokenClass, in declaration order.
const std::array<Pair, 8>& pairs() {
    // Row order is the lookup key: a class added to or moved within the enum needs its row at the
    // same position, and the array size must follow.
    static const std::array<Pair, 8> table{{
        {QColor::fromRgbF(0.68f, 0.14f, 0.56f), QColor::fromRgbF(0.99f, 0.42f, 0.67f)},  // keyword
        {QColor::fromRgbF(0.08f, 0.46f, 0.64f), QColor::fromRgbF(0.42f, 0.84f, 0.96f)},  // typeName
        {QColor::fromRgbF(0.77f, 0.16f, 0.12f), QColor::fromRgbF(0.99f, 0.48f, 0.42f)},  // string
        {QColor::fromRgbF(0.12f, 0.22f, 0.74f), QColor::fromRgbF(0.82f, 0.76f, 0.44f)},  // number
        {QColor::fromRgbF(0.40f, 0.46f, 0.52f), QColor::fromRgbF(0.48f, 0.55f, 0.61f)},  // comment
        {QColor::fromRgbF(0.46f, 0.24f, 0.74f), QColor::fromRgbF(0.74f, 0.62f, 0.98f)},  // attribute
        {QColor::fromRgbF(0.15f, 0.50f, 0.36f), QColor::fromRgbF(0.48f, 0.82f, 0.66f)},  // property
        {QColor::fromRgbF(0.18f, 0.40f, 0.78f), QColor::fromRgbF(0.46f, 0.76f, 0.99f)},  // function
    }};
    return table;
}

}  // namespace

QColor color(SyntaxTokenClass tokenClass, bool darkAppearance) {
    // The index is not bounds-checked, so the class must be a declared enumerator, from keyword at
    // 0 to function at 7.
    const Pair& pair = pairs()[static_cast<size_t>(tokenClass)];
    return darkAppearance ? pair.dark : pair.light;
}

QColor color(SyntaxTokenClass tokenClass, const QPalette& palette) {
    return color(tokenClass, StandardColors::isDarkAppearance(palette));
}

}  // namespace SyntaxPalette
