/*
 * Produces the application's colours in two ways. Brand and graph lane colours are constants kept
 * in function-local statics, so they ignore the palette. Status and diff colours are looked up for
 * the given palette at every call, so a view gets the new appearance by asking again. The diff
 * tints are standard colours passed through the opacity helper, which lets whatever lies beneath
 * show through.
 */
#include "Core/Models/KelvoTheme.h"

#include "Core/Platform/StandardColors.h"

namespace {

QColor srgb(float red, float green, float blue) {
    return QColor::fromRgbF(red, green, blue, 1.0f);
}

// Lines of a diff are tinted lightly; their gutters a little more, in the same hue.
constexpr qreal diffBackgroundOpacity = 0.14;
// Higher than the line tint so that the gutter stands out from its line.
constexpr qreal diffGutterOpacity = 0.24;

} // namespace

namespace KelvoTheme {

QColor cobalt() {
    static const QColor color = srgb(0.145f, 0.388f, 0.922f);
    return color;
}

QColor aquamarine() {
    static const QColor color = srgb(0.176f, 0.831f, 0.749f);
    return color;
}

QColor abyss() {
    static const QColor color = srgb(0.031f, 0.071f, 0.149f);
    return color;
}

QColor coralSignal() {
    static const QColor color = srgb(1.0f, 0.42f, 0.341f);
    return color;
}

const QList<QColor>& graphLaneColors() {
    // Position in this list is the lane number, so reordering recolours existing graphs. The
    // list's size also sets the repeat length used for lanes.
    static const QList<QColor> colors{
        srgb(0.145f, 0.44f, 0.94f), srgb(0.075f, 0.72f, 0.65f), srgb(0.48f, 0.38f, 0.94f),
        srgb(0.92f, 0.44f, 0.25f),  srgb(0.13f, 0.68f, 0.38f),  srgb(0.84f, 0.56f, 0.12f),
    };
    return colors;
}

QColor laneColor(qsizetype index) {
    const QList<QColor>& colors = graphLaneColors();
    // Unsigned arithmetic, so even the most negative index has a magnitude.
    const auto magnitude = index < 0 ? 0 - quint64(index) : quint64(index);
    // Lane 7 gives 7 % 6 = 1, and lane -7 has magnitude 7 and gives 1 as well.
    return colors[qsizetype(magnitude % quint64(colors.size()))];
}

QColor statusColor(FileStatus status, const QPalette& palette) {
    using StandardColors::Name;
    switch (status) {
    case FileStatus::modified: return StandardColors::color(Name::orange, palette);
    case FileStatus::added: return StandardColors::color(Name::green, palette);
    case FileStatus::deleted: return StandardColors::color(Name::red, palette);
    case FileStatus::renamed: return StandardColors::color(Name::blue, palette);
    case FileStatus::untracked: return StandardColors::color(Name::teal, palette);
    case FileStatus::conflicted: return coralSignal();
    }
    // A value outside the enumerators is shown in the signal colour rather than as an invalid
    // colour.
    return coralSignal();
}

QColor withOpacity(QColor color, qreal opacity) {
    // Multiplying keeps transparency the colour already has: alpha 0.5 at opacity 0.24 becomes
    // 0.12. The product must stay within 0 to 1, the range Qt accepts for alpha. The colour is a
    // copy, so the caller's own is untouched.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor diffAddBackground(const QPalette& palette) {
    return withOpacity(StandardColors::color(StandardColors::Name::green, palette), diffBackgroundOpacity);
}

QColor diffAddGutter(const QPalette& palette) {
    return withOpacity(StandardColors::color(StandardColors::Name::green, palette), diffGutterOpacity);
}

QColor diffDeleteBackground(const QPalette& palette) {
    return withOpacity(StandardColors::color(StandardColors::Name::red, palette), diffBackgroundOpacity);
}

QColor diffDeleteGutter(const QPalette& palette) {
    return withOpacity(StandardColors::color(StandardColors::Name::red, palette), diffGutterOpacity);
}

QColor diffHunkHeaderBackground(const QPalette& palette) {
    // Fainter than the 0.14 of changed lines, and based on the accent so that a header reads as
    // neither added nor deleted.
    return withOpacity(StandardColors::accent(palette), 0.08);
}

} // namespace KelvoTheme
