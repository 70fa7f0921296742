#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"

namespace {

void expectSrgb(const QColor& color, double red, double green, double blue) {
    EXPECT_EQ(color.spec(), QColor::Rgb);
    EXPECT_NEAR(color.redF(), red, 1e-4);
    EXPECT_NEAR(color.greenF(), green, 1e-4);
    EXPECT_NEAR(color.blueF(), blue, 1e-4);
    EXPECT_EQ(color.alpha(), 255);
}

QPalette paletteWithWindow(const QColor& window) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Highlight, QColor(200, 30, 120));
    return palette;
}

} // namespace

TEST(KelvoTheme, BrandAndLaneColoursHaveTheirExactValues) {
    expectSrgb(KelvoTheme::cobalt(), 0.145, 0.388, 0.922);
    expectSrgb(KelvoTheme::aquamarine(), 0.176, 0.831, 0.749);
    expectSrgb(KelvoTheme::abyss(), 0.031, 0.071, 0.149);
    expectSrgb(KelvoTheme::coralSignal(), 1.0, 0.42, 0.341);

    const double lanes[6][3] = {{0.145, 0.44, 0.94}, {0.075, 0.72, 0.65}, {0.48, 0.38, 0.94},
                                {0.92, 0.44, 0.25},  {0.13, 0.68, 0.38}, {0.84, 0.56, 0.12}};
    ASSERT_EQ(KelvoTheme::graphLaneColors().size(), 6);
    for (int i = 0; i < 6; ++i) expectSrgb(KelvoTheme::graphLaneColors()[i], lanes[i][0], lanes[i][1], lanes[i][2]);
    EXPECT_NE(KelvoTheme::graphLaneColors()[0], KelvoTheme::cobalt());
}

TEST(KelvoTheme, LaneColourRepeatsAndMirrorsNegativeIndexes) {
    const auto& lanes = KelvoTheme::graphLaneColors();
    struct Case { qsizetype index; qsizetype lane; };
    for (const Case c : {Case{0, 0}, Case{5, 5}, Case{6, 0}, Case{13, 1}, Case{-1, 1}, Case{-6, 0}, Case{-7, 1},
                         Case{std::numeric_limits<int>::min(), 2}, Case{std::numeric_limits<int>::max(), 1},
                         Case{std::numeric_limits<qsizetype>::min(), 2}, Case{std::numeric_limits<qsizetype>::max(), 1}})
        EXPECT_EQ(KelvoTheme::laneColor(c.index), lanes[c.lane]) << c.index;
}

TEST(KelvoTheme, DiffColoursFollowTheAppearanceAtTheirOpacities) {
    for (const QColor window : {QColor(Qt::white), QColor(30, 30, 30)}) {
        const QPalette palette = paletteWithWindow(window);
        const QColor green = StandardColors::color(StandardColors::Name::green, palette);
        const QColor red = StandardColors::color(StandardColors::Name::red, palette);
        struct Case { QColor actual; QColor base; double opacity; };
        for (const Case& c : {Case{KelvoTheme::diffAddBackground(palette), green, 0.14},
                              Case{KelvoTheme::diffAddGutter(palette), green, 0.24},
                              Case{KelvoTheme::diffDeleteBackground(palette), red, 0.14},
                              Case{KelvoTheme::diffDeleteGutter(palette), red, 0.24},
                              Case{KelvoTheme::diffHunkHeaderBackground(palette), QColor(200, 30, 120), 0.08}}) {
            EXPECT_EQ(c.actual.rgb() & 0xffffff, c.base.rgb() & 0xffffff);
            EXPECT_NEAR(c.actual.alphaF(), c.opacity, 1e-3);
        }
    }
    EXPECT_NE(KelvoTheme::diffAddBackground(paletteWithWindow(Qt::white)),
              KelvoTheme::diffAddBackground(paletteWithWindow(Qt::black)));
}

TEST(StandardColors, AppearanceIsJudgedFromTheWindowColour) {
    EXPECT_FALSE(StandardColors::isDarkAppearance(paletteWithWindow(QColor(239, 239, 239))));
    EXPECT_TRUE(StandardColors::isDarkAppearance(paletteWithWindow(QColor(42, 42, 46))));
    EXPECT_EQ(StandardColors::accent(paletteWithWindow(Qt::white)), QColor(200, 30, 120));
}

TEST(KelvoTheme, StatusColoursUseStandardHuesAndConflictsTheSignalColour) {
    using StandardColors::Name;
    struct Case { FileStatus status; std::optional<Name> standard; };
    const Case cases[] = {{FileStatus::modified, Name::orange}, {FileStatus::added, Name::green},
                          {FileStatus::deleted, Name::red},     {FileStatus::renamed, Name::blue},
                          {FileStatus::untracked, Name::teal},  {FileStatus::conflicted, std::nullopt}};
    const QPalette light = paletteWithWindow(Qt::white);
    const QPalette dark = paletteWithWindow(QColor(30, 30, 30));
    for (const Case& c : cases) {
        for (const QPalette& palette : {light, dark}) {
            const QColor expected = c.standard ? StandardColors::color(*c.standard, palette) : KelvoTheme::coralSignal();
            EXPECT_EQ(KelvoTheme::statusColor(c.status, palette), expected) << rawValue(c.status).toStdString();
            EXPECT_EQ(KelvoTheme::statusColor(c.status, palette).alpha(), 255);
        }
        // The standard hues have a dark variant of their own; the signal colour is the same in both.
        EXPECT_EQ(KelvoTheme::statusColor(c.status, light) != KelvoTheme::statusColor(c.status, dark),
                  c.standard.has_value()) << rawValue(c.status).toStdString();
    }
}
