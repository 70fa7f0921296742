/*
 * Checks the two-winged mark through its outlines, its painted pixels, its widget and the
 * application icon. The colour tests first search the wing paths for a point well inside the
 * wanted wing or overlap, then read that same fraction of a rendered image. They therefore hold no
 * fixed coordinates, and a redrawn wing needs no new ones as long as such a point still exists.
 */
#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/BrandMark.h"
#include "UI/DesignSystem/KelvoTidalMark.h"
#include "DesignSystemTestSupport.h"

using namespace DesignSystemTest;

namespace {

// The transparent background lets alpha alone tell where the mark has painted.
QImage mark(int side, bool monochrome, const QColor& foreground = Qt::black) {
    return render(QSize(side, side), Qt::transparent, [&](QPainter& painter) {
        BrandMark::paint(painter, QRectF(0, 0, side, side), monochrome, foreground);
    });
}

// A point, as a fraction of the side, that lies `margin` thousandths deep in the wings `inUpper` and
// `inLower` say and as far clear of the others, so anti-aliasing at the edges does not matter.
QPointF pointIn(bool inUpper, bool inLower, int margin = 30) {
    // The search runs row by row in steps of 5 on a 1000-unit square and returns the first match,
    // so a margin of 30 asks for a 60 by 60 square wholly inside or wholly outside each wing.
    const QSizeF unit(1000, 1000);
    const QPainterPath upper = BrandMark::upperWingPath(unit);
    const QPainterPath lower = BrandMark::lowerWingPath(unit);
    for (int y = 50; y < 1000; y += 5)
        for (int x = 50; x < 1000; x += 5) {
            const QPointF p(x, y);
            const QRectF around(p - QPointF(margin, margin), QSizeF(2 * margin, 2 * margin));
            const auto deepIn = [&](const QPainterPath& path) { return path.contains(around); };
            const auto clearOf = [&](const QPainterPath& path) { return !path.intersects(around); };
            if ((inUpper ? deepIn(upper) : clearOf(upper)) && (inLower ? deepIn(lower) : clearOf(lower)))
                return p / 1000;
        }
    // This failure does not stop the test: the caller goes on with the top left corner, so later
    // colour mismatches may just follow from it.
    ADD_FAILURE() << "no such point";
    return {};
}

QColor pixelAt(const QImage& image, QPointF fraction) {
    // The fraction must stay below 1 to land inside the image; pointIn gives at most 0.995, which
    // is pixel 398 of 400.
    return image.pixelColor(int(fraction.x() * image.width()), int(fraction.y() * image.height()));
}

} // namespace

TEST(BrandMark, DrawsBothFormsAtAnySizeWithinItsSquare) {
    for (const int side : {16, 22, 88, 300}) {
        for (const bool monochrome : {false, true}) {
            const QImage image = mark(side, monochrome);
            // Faint edge pixels count too, which weighs most at small sizes. At side 16 the bounds
            // below allow 43 to 169 of 256 pixels.
            const int covered = countPixels(image, [](const QColor& c) { return c.alpha() > 0; });
            // The two wings cover roughly a third of the square at every size.
            EXPECT_GT(covered, side * side / 6) << side << (monochrome ? " monochrome" : " colour");
            EXPECT_LT(covered, side * side * 2 / 3) << side;
        }
    }
    // Both wings scale together: every point is a fraction of the side.
    const QRectF small = BrandMark::upperWingPath(QSizeF(50, 50)).boundingRect();
    const QRectF large = BrandMark::upperWingPath(QSizeF(200, 200)).boundingRect();
    EXPECT_NEAR(large.left(), small.left() * 4, 1e-6);
    EXPECT_NEAR(large.width(), small.width() * 4, 1e-6);
    EXPECT_NEAR(BrandMark::lowerWingPath(QSizeF(100, 100)).boundingRect().top(),
                BrandMark::lowerWingPath(QSizeF(10, 10)).boundingRect().top() * 10, 1e-6);
}

TEST(BrandMark, MonochromeFollowsTheForegroundWithTheUpperWingLighter) {
    const QPointF upperOnly = pointIn(true, false);
    const QPointF lowerOnly = pointIn(false, true);
    for (const QColor foreground : {QColor(Qt::black), QColor(Qt::white), QColor(200, 30, 60)}) {
        const QImage image = mark(200, true, foreground);
        const QColor lower = pixelAt(image, lowerOnly);
        const QColor upper = pixelAt(image, upperOnly);
        // rgb() leaves alpha out, so colour and opacity are checked apart.
        EXPECT_EQ(lower.rgb(), foreground.rgb());
        EXPECT_EQ(lower.alpha(), 255);
        // The upper wing is lighter through opacity, not through another colour; the slack covers
        // rounding in translucent pixels.
        EXPECT_LT(distance(QColor(upper.rgb()), QColor(foreground.rgb())), 6);
        EXPECT_NEAR(upper.alphaF(), 0.72, 0.01);
    }
}

TEST(BrandMark, UpperWingCoversTheLowerWhereTheyOverlap) {
    const QImage image = mark(400, false);
    // A margin of 8 thousandths still keeps the sample about 3 pixels from any wing edge at side
    // 400.
    const QColor both = pixelAt(image, pointIn(true, true, 8));
    const QColor lowerOnly = pixelAt(image, pointIn(false, true));
    // The upper wing runs through aquamarine greens, the lower through cobalt blues.
    EXPECT_GT(both.greenF(), 0.75) << both.name().toStdString();
    // The gap between 0.6 and 0.75 keeps the two wings' greens apart, so the overlap cannot pass
    // with the lower wing's colour on top.
    EXPECT_LT(lowerOnly.greenF(), 0.6) << lowerOnly.name().toStdString();
    EXPECT_GT(lowerOnly.blueF(), 0.9);
}

TEST(BrandMark, WidgetDefaultsToAColouredMarkOf22Points) {
    KelvoTidalMark widget;
    EXPECT_EQ(widget.size(), QSize(22, 22));
    EXPECT_FALSE(widget.isMonochrome());
    EXPECT_EQ(widget.accessibleName(), "KelvoGit");
    const QImage image = widget.grab().toImage();
    // Grey or white pixels have equal channels, so high blue with low red counts just the mark's
    // own colour, whatever background the grab holds.
    EXPECT_GT(countPixels(image, [](const QColor& c) { return c.blueF() > 0.8 && c.redF() < 0.4; }), 10);
}

TEST(BrandMark, ApplicationIconIsARoundedTileWithTheMark) {
    for (const int side : {16, 88, 256}) {
        const QImage icon = BrandMark::applicationIconImage(side);
        EXPECT_EQ(icon.size(), QSize(side, side));
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << side;
        // Centred and an eighth down, at (8, 2) for side 16, the tile must already be opaque,
        // while the corner pixel is cut away by the rounding.
        EXPECT_EQ(icon.pixelColor(side / 2, side / 8).alpha(), 255) << side;
    }
    EXPECT_FALSE(BrandMark::applicationIcon().isNull());
}
