#include <gtest/gtest.h>

#include "Core/Models/FolderMenuImageRenderer.h"

namespace {

// The smallest rectangle of pixels that are not fully transparent.
QRect paintedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) area |= QRect(x, y, 1, 1);
    return area;
}

void expectSameColour(QColor actual, QColor expected, int tolerance = 2) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

} // namespace

TEST(FolderMenuImageRenderer, SwatchIsAnInsetRoundedSquareOfTheTint) {
    const QImage swatch = FolderMenuImageRenderer::colorSwatch(FolderTint::slate, 14);
    ASSERT_EQ(swatch.size(), QSize(14, 14));

    const QColor centre = swatch.pixelColor(7, 7);
    EXPECT_EQ(centre.alpha(), 255);
    expectSameColour(centre, color(FolderTint::slate));

    // Only the thin outline reaches past the 12 by 12 square, and the rounded corners stay open.
    EXPECT_EQ(paintedArea(swatch), QRect(0, 0, 14, 14));
    EXPECT_LT(qAlpha(swatch.pixel(0, 7)), 64);
    EXPECT_EQ(qAlpha(swatch.pixel(0, 0)), 0);
    EXPECT_LT(qAlpha(swatch.pixel(1, 1)), qAlpha(swatch.pixel(7, 1)) / 2);
    EXPECT_EQ(swatch.pixelColor(2, 7).alpha(), 255);
}

TEST(FolderMenuImageRenderer, SwatchHonoursTheDevicePixelRatio) {
    const QImage swatch = FolderMenuImageRenderer::colorSwatch(FolderTint::coral, 14, 2.0);
    EXPECT_EQ(swatch.size(), QSize(28, 28));
    EXPECT_EQ(swatch.devicePixelRatio(), 2.0);
    expectSameColour(swatch.pixelColor(14, 14), color(FolderTint::coral));
}

TEST(FolderMenuImageRenderer, TintedSymbolIsCentredInTheRequestedSize) {
    for (const FolderIconEntry& entry : FolderIconCatalog::quickMenuEntries()) {
        const QImage image = FolderMenuImageRenderer::symbolImage(entry.symbol, FolderTint::emerald, 18);
        ASSERT_EQ(image.size(), QSize(18, 18)) << entry.symbol.toStdString();
        const QRect painted = paintedArea(image);
        EXPECT_FALSE(painted.isEmpty()) << entry.symbol.toStdString();
        // The symbol keeps its own 12.5 point size inside the larger image.
        EXPECT_TRUE(QRect(2, 2, 14, 14).contains(painted)) << entry.symbol.toStdString();
    }

    const QImage folder = FolderMenuImageRenderer::symbolImage(u"folder.fill", FolderTint::crimson, 16);
    expectSameColour(folder.pixelColor(8, 9), color(FolderTint::crimson));
    EXPECT_EQ(folder.pixelColor(8, 9).alpha(), 255);
}

TEST(FolderMenuImageRenderer, SymbolShrinksIntoASmallerImage) {
    const QImage image = FolderMenuImageRenderer::symbolImage(u"folder.fill", FolderTint::ocean, 8);
    EXPECT_EQ(image.size(), QSize(8, 8));
    EXPECT_FALSE(paintedArea(image).isEmpty());
}

TEST(FolderMenuImageRenderer, UntintedSymbolIsABlackMaskAtItsOwnSize) {
    const QImage image = FolderMenuImageRenderer::symbolImage(u"folder.fill", std::nullopt, 32);
    EXPECT_EQ(image.size(), QSize(13, 13));   // 12.5 points, whole pixels
    const QColor inside = image.pixelColor(6, 7);
    EXPECT_GT(inside.alpha(), 0);
    expectSameColour(inside, Qt::black, 0);
}

TEST(FolderMenuImageRenderer, UnknownSymbolGivesAnEmptyImageOfTheRequestedSize) {
    for (const std::optional<FolderTint> tint : {std::optional<FolderTint>{}, std::optional{FolderTint::lime}}) {
        const QImage image = FolderMenuImageRenderer::symbolImage(u"no.such.symbol", tint, 16);
        ASSERT_EQ(image.size(), QSize(16, 16));
        EXPECT_TRUE(paintedArea(image).isEmpty());
    }
}
