/*
 * Checks how a ref pill is coloured, given a symbol, cut and painted, both through static
 * functions of RefPillView and through the widget itself. A small helper builds the badge that
 * goes in; colours are compared as values for a light and a dark palette, while the painting tests
 * draw into an image and read its pixels. The width of 90 serves both for cutting a name and for
 * painting it, so both checks describe the same narrow row.
 */
#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/Platform/SymbolIconProvider.h"
#include "UI/DesignSystem/RefPillView.h"
#include "UI/DesignSystem/RowText.h"
#include "DesignSystemTestSupport.h"

using namespace DesignSystemTest;
using Kind = CommitRefBadge::Kind;

namespace {

CommitRefBadge ref(const QString& name, Kind kind) {
    CommitRefBadge badge;
    badge.name = name;
    badge.kind = kind;
    return badge;
}

// Colour and opacity are compared apart. rgb() ignores alpha, so the base has to match exactly,
// while the alpha gets a tolerance: 0.12 kept in 8 bits is 31/255, about 0.1216.
void expectTint(const QColor& actual, const QColor& base, qreal opacity) {
    EXPECT_EQ(actual.rgb(), base.rgb());
    EXPECT_NEAR(actual.alphaF(), opacity, 0.005);
}

} // namespace

TEST(RefPillView, HeadIsSolidCobaltAndTheOthersTintedOutlines) {
    for (const bool dark : {false, true}) {
        const QPalette pal = palette(dark);
        const QColor teal = StandardColors::color(StandardColors::Name::teal, pal);
        const QColor orange = StandardColors::color(StandardColors::Name::orange, pal);
        const QColor cobalt = KelvoTheme::cobalt();

        // The same three colours are expected in both passes, since nothing here depends on the
        // palette; teal and orange are looked up for each one.
        EXPECT_EQ(RefPillView::colors(Kind::head, pal), (RefPillView::Colors{Qt::white, cobalt, cobalt}));
        struct Case { Kind kind; QColor base; qreal background; qreal border; };
        for (const Case& c : {Case{Kind::localBranch, cobalt, 0.12, 0.3}, Case{Kind::remoteBranch, teal, 0.12, 0.3},
                              Case{Kind::tag, orange, 0.13, 0.32}}) {
            const auto colors = RefPillView::colors(c.kind, pal);
            EXPECT_EQ(colors.foreground, c.base);
            expectTint(colors.background, c.base, c.background);
            expectTint(colors.border, c.base, c.border);
        }
    }
}

TEST(RefPillView, EachKindHasADrawableSymbol) {
    struct Case { Kind kind; const char* symbol; };
    for (const Case& c : {Case{Kind::head, "location.fill"}, Case{Kind::localBranch, "arrow.triangle.branch"},
                          Case{Kind::remoteBranch, "cloud"}, Case{Kind::tag, "tag.fill"}}) {
        EXPECT_EQ(RefPillView::symbolName(c.kind), c.symbol);
        // The name is also looked up in the provider, so a symbol renamed on one side alone fails
        // here.
        EXPECT_TRUE(SymbolIconProvider::contains(RefPillView::symbolName(c.kind))) << c.symbol;
    }
}

TEST(RefPillView, CutsALongNameAtItsEndOnOneLine) {
    const CommitRefBadge badge = ref("feature/a-very-long-branch-name-that-goes-on-and-on", Kind::localBranch);
    const QSizeF natural = RefPillView::naturalSize(badge);
    // Given the width it asked for, the name must come back whole; a rounding loss between the two
    // functions would cut it needlessly.
    EXPECT_EQ(RefPillView::shownName(badge, natural.width()), badge.name);

    const QString cut = RefPillView::shownName(badge, 90);
    EXPECT_TRUE(cut.endsWith(u'…')) << cut.toStdString();
    // chopped(1) takes off the ellipsis, and what remains must be a prefix of the name.
    EXPECT_TRUE(badge.name.startsWith(cut.chopped(1)));

    RefPillView pill(badge);
    EXPECT_EQ(pill.sizeHint().height(), pill.minimumSizeHint().height());
    EXPECT_LT(pill.minimumSizeHint().width(), 40);
    EXPECT_EQ(pill.accessibleName(), badge.name);

    // Painted into a narrow space, the pill stays inside it.
    const QImage image = render(QSize(200, 30), Qt::white, [&](QPainter& painter) {
        RefPillView::paint(painter, QRectF(0, 0, 90, 30), badge, palette(false), Qt::white);
    });
    for (int y = 0; y < image.height(); ++y)
        for (int x = 91; x < image.width(); ++x) ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST(RefPillView, AsksForRoomForANameOfAnyLengthOnlyAsFarAsAScreenGoes) {
    const CommitRefBadge badge = ref(QStringLiteral("feature/").repeated(50'000), Kind::localBranch);
    RefPillView pill(badge);
    EXPECT_GT(pill.sizeHint().width(), 4000) << "still wider than any row, so it is cut where it is painted";
    // The extra 100 pixels leave room for what the pill adds around the name.
    EXPECT_LE(pill.sizeHint().width(), RowText::widestLine + 100);
    EXPECT_EQ(RefPillView::shownName(badge, 90).back(), u'…');
}

TEST(RefPillView, HeadPaintsWhiteOnSolidCobalt) {
    const CommitRefBadge badge = ref("HEAD", Kind::head);
    const QSizeF size = RefPillView::naturalSize(badge);
    // toSize() rounds to the nearest pixel and can lose up to half of one, so one more each way
    // keeps the whole pill inside the image.
    const QImage image = render(size.toSize() + QSize(1, 1), Qt::white, [&](QPainter& painter) {
        RefPillView::paint(painter, QRectF(QPointF(), size), badge, palette(true), Qt::white);
    });
    EXPECT_LT(distance(image.pixelColor(3, int(size.height() / 2)), KelvoTheme::cobalt()), 6);
    EXPECT_GT(countPixels(image, [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }), 20);
}
