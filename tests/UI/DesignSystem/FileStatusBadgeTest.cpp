/*
 * Checks the file status badge in three ways: the colours it derives from a status, the name and
 * size the widget reports, and the pixels its static paint call leaves. The colour test runs over
 * a light and a dark palette and expects the plain hues at fixed opacities. The paint tests render
 * onto a solid ground and read the image back, so they see the colours after the badge has fitted
 * them to that ground.
 */
#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/TextContrast.h"
#include "DesignSystemTestSupport.h"

using namespace DesignSystemTest;

TEST(FileStatusBadge, TakesTheStatusColourOrWhiteOnAnAccentAtTheirOpacities) {
    for (const bool dark : {false, true}) {
        const QPalette pal = palette(dark);
        for (const FileStatus status : allFileStatusCases()) {
            const QColor hue = KelvoTheme::statusColor(status, pal);
            struct Case { bool onAccent; QColor base; qreal fill; qreal border; };
            for (const Case& c : {Case{false, hue, 0.14, 0.32}, Case{true, QColor(Qt::white), 0.22, 0.45}}) {
                const auto colors = FileStatusBadge::colors(status, c.onAccent, pal);
                EXPECT_EQ(colors.letter, c.base) << rawValue(status).toStdString();
                // rgb() leaves the alpha out, so this compares the hue alone and the next line the
                // opacity. The 0.005 tolerance there covers rounding: in 8 bits, 0.14 becomes 36 /
                // 255, about 0.141.
                EXPECT_EQ(colors.fill.rgb(), c.base.rgb());
                EXPECT_NEAR(colors.fill.alphaF(), c.fill, 0.005);
                EXPECT_EQ(colors.border.rgb(), c.base.rgb());
                EXPECT_NEAR(colors.border.alphaF(), c.border, 0.005);
            }
        }
    }
    // The loop takes its expected hue from statusColor itself and would follow a change there;
    // this ties one status to a fixed colour.
    EXPECT_EQ(FileStatusBadge::colors(FileStatus::conflicted, false, palette(false)).letter, KelvoTheme::coralSignal());
}

TEST(FileStatusBadge, NamesItsStatusForAccessibility) {
    struct Case { FileStatus status; const char* label; };
    for (const Case& c : {Case{FileStatus::modified, "Modified"}, Case{FileStatus::added, "Added"},
                          Case{FileStatus::deleted, "Deleted"}, Case{FileStatus::renamed, "Renamed"},
                          Case{FileStatus::untracked, "Untracked"}, Case{FileStatus::conflicted, "Conflicted"}}) {
        // Starts from one status and then changes it, so the name has to follow setStatus and not
        // just the constructor.
        FileStatusBadge badge(FileStatus::added);
        badge.setStatus(c.status);
        EXPECT_EQ(badge.accessibleName(), c.label);
        EXPECT_EQ(badge.sizeHint(), QSize(17, 17));
    }
}

// On a selected row the letter stays white: where white would not read on a faint white wash over the
// accent, the badge's square deepens in the accent's hue until it does.
TEST(FileStatusBadge, PaintsAWhiteLetterOnATintedSquareOverASelectedRow) {
    // By the WCAG formula white has about 3.2:1 on the wash over the first accent and about 5.7:1
    // over the second, so the two lie on either side of 4.5:1.
    for (const QColor& accent : {QColor(40, 110, 230), QColor(10, 60, 140)}) {
        const QImage image = render(QSize(17, 17), accent, [&](QPainter& painter) {
            FileStatusBadge::paint(painter, QRectF(0, 0, 17, 17), FileStatus::conflicted, /*onAccent*/ true, palette(false),
                                   accent);
        });
        // Three pixels in on the middle row: inside the border and left of the letter, where only
        // the square's fill shows.
        const QColor square = image.pixelColor(3, 8);
        // Alpha 56 of 255 is the 0.22 fill opacity expected on an accent.
        const QColor wash = over(QColor(255, 255, 255, 56), accent);
        if (TextContrast::ratio(Qt::white, wash) >= TextContrast::targetForText)
            EXPECT_LT(distance(square, wash), 8) << accent.name().toStdString() << ": white at 0.22 over the row";
        else
            EXPECT_GE(TextContrast::ratio(Qt::white, square), TextContrast::minimumForText) << square.name().toStdString();
        // Both accents have a hue near 217 degrees, far from the wrap at 360, so a plain
        // difference is enough.
        EXPECT_LE(std::abs(square.hsvHue() - accent.hsvHue()), 12) << square.name().toStdString();
        // The letter itself is white.
        EXPECT_GT(countPixels(image, [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }), 3);
    }
}

// A badge of 17 by 17 centred in 40 by 30 starts about 11 pixels in and 6 down, so the probe at 2,
// 2 lies on bare white.
TEST(FileStatusBadge, PaintsTheLetterInTheStatusColour) {
    const QImage image = render(QSize(40, 30), Qt::white, [](QPainter& painter) {
        FileStatusBadge::paint(painter, QRectF(0, 0, 40, 30), FileStatus::added, false, palette(false), Qt::white);
    });
    // The status's green, as dark as reading it on the badge takes: its hue kept.
    const QColor green = FileStatusBadge::paintedColors(FileStatus::added, false, palette(false), Qt::white).letter;
    EXPECT_LE(std::abs(green.hsvHue() - KelvoTheme::statusColor(FileStatus::added, palette(false)).hsvHue()), 12);
    // Centred: the corners of the larger rectangle stay untouched.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // Smoothed edges mix the green with the fill, so only pixels close to the full letter colour
    // count.
    EXPECT_GT(countPixels(image, [&](const QColor& c) { return distance(c, green) < 30; }), 3);
}
