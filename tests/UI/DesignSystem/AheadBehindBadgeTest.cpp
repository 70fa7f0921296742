/*
 * A count shows in the badge just when it is above zero, and these tests hold that rule at each
 * level: the metric list, the size, the painted pixels and the widget inside a row layout.
 * Expected colours are read from metrics() with the same palette that paint() gets, so the exact
 * shade may change without breaking a test.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>

#include "Core/Platform/StandardColors.h"
#include "Core/Platform/SymbolIconProvider.h"
#include "UI/DesignSystem/AheadBehindBadge.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "DesignSystemTestSupport.h"

using namespace DesignSystemTest;
using Metric = AheadBehindBadge::Metric;

TEST(AheadBehindBadge, ShowsOnlyThePositiveCountsAheadFirst) {
    const QPalette pal = palette(false);
    const QList<Metric> both = AheadBehindBadge::metrics(3, 2, pal);
    ASSERT_EQ(both.size(), 2);
    // These two entries serve as expected values below, so the table also proves that one count's
    // entry does not depend on the other.
    const Metric up3 = both[0];
    const Metric down2 = both[1];
    EXPECT_EQ(std::pair(up3.symbolName, up3.title), std::pair(QString("arrow.up"), QString("3")));
    EXPECT_EQ(std::pair(down2.symbolName, down2.title), std::pair(QString("arrow.down"), QString("2")));
    struct Case { int ahead; int behind; QList<Metric> shown; };
    // A negative count drops out as zero does: 3 and -2 leave just the up arrow. 1234567 must
    // appear digit for digit, neither grouped nor shortened.
    for (const Case& c : {Case{0, 0, {}}, Case{3, 0, {up3}}, Case{0, 2, {down2}}, Case{3, 2, {up3, down2}},
                          Case{-4, -1, {}}, Case{3, -2, {up3}}, Case{-3, 2, {down2}},
                          Case{1234567, 0, {{"arrow.up", "1234567", up3.color}}}}) {
        EXPECT_EQ(AheadBehindBadge::metrics(c.ahead, c.behind, pal), c.shown) << c.ahead << " " << c.behind;
        EXPECT_EQ(AheadBehindBadge::badgeSize(c.ahead, c.behind).isEmpty(), c.shown.isEmpty());
    }
    // The comparisons above match symbol names as plain strings, so a name without an icon would
    // pass them.
    EXPECT_TRUE(SymbolIconProvider::contains(u"arrow.up"));
    EXPECT_TRUE(SymbolIconProvider::contains(u"arrow.down"));
}

TEST(AheadBehindBadge, TakesNoSpaceInARowWhileThereIsNothingToShow) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->addWidget(new QLabel("main"));
    auto* badge = new AheadBehindBadge(0, 0);
    layout->addWidget(badge);
    row.show();
    // A child of a hidden window is never visible, so the row must be shown first for this to say
    // anything about the badge.
    EXPECT_FALSE(badge->isVisible());
    const int emptyWidth = row.sizeHint().width();

    badge->setCounts(3, 2);
    EXPECT_TRUE(badge->isVisible());
    // Widths are whole numbers, so the -1 makes this "at least the badge's full width"; layout
    // spacing may add more.
    EXPECT_GT(row.sizeHint().width(), emptyWidth + badge->sizeHint().width() - 1);
    EXPECT_GT(AheadBehindBadge::badgeSize(3, 2).width(), AheadBehindBadge::badgeSize(3, 0).width());

    badge->setCounts(0, -1);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(row.sizeHint().width(), emptyWidth);
}

// In the accent's hue, as dark (or light) as reading it on the capsule takes.
TEST(AheadBehindBadge, PaintsTheAheadCountInTheAccentColour) {
    const QPalette pal = palette(false);
    // Hue runs from 0 to 1, so 0.02 allows about 7 degrees, while lightness is left free.
    EXPECT_NEAR(AheadBehindBadge::metrics(8, 0, pal)[0].color.hueF(), StandardColors::accent(pal).hueF(), 0.02);
    const QSizeF size = AheadBehindBadge::badgeSize(8, 0);
    const QImage image = render(size.toSize() + QSize(4, 4), Qt::white, [&](QPainter& painter) {
        AheadBehindBadge::paint(painter, QRectF(QPointF(2, 2), size), 8, 0, pal);
    });
    const QColor ahead = AheadBehindBadge::metrics(8, 0, pal)[0].color;
    // Anti-aliased glyph edges blend with the capsule, so near matches count as well.
    EXPECT_GT(countPixels(image, [&](const QColor& c) { return distance(c, ahead) < 40; }), 5);
    // Nothing is painted for no counts.
    const QImage empty = render(QSize(30, 20), Qt::white, [&](QPainter& painter) {
        AheadBehindBadge::paint(painter, QRectF(0, 0, 30, 20), 0, 0, pal);
    });
    EXPECT_EQ(countPixels(empty, [](const QColor& c) { return c != QColor(Qt::white); }), 0);
}
