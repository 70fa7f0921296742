/*
 * Renders symbols by name and inspects the pixels: that something is drawn, in which colour, how
 * large and where. The names come partly from the folder catalogue and sort orders, so a symbol
 * added there without a drawing fails here.
 */
#include <gtest/gtest.h>

#include "Core/Models/FolderCatalog.h"
#include "Core/Platform/SymbolIconProvider.h"

namespace {

// Any alpha above zero counts, so a faint edge pixel is paint too.
bool hasPaint(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

} // namespace

TEST(SymbolIconProvider, DrawsEverySymbolTheFoldersAndFileStatusesUse) {
    QStringList symbols;
    for (const FolderIconEntry& entry : FolderIconCatalog::allEntries()) symbols.append(entry.symbol);
    for (const FolderSortOrder order : allFolderSortOrders()) symbols.append(symbolName(order));
    symbols << "pencil.circle.fill" << "plus.circle.fill" << "minus.circle.fill" << "arrow.right.circle.fill"
            << "questionmark.circle.fill" << "exclamationmark.triangle.fill";

    for (const QString& symbol : symbols) {
        EXPECT_TRUE(SymbolIconProvider::contains(symbol)) << symbol.toStdString();
        const QImage image = SymbolIconProvider::image(symbol, QSizeF(16, 16), Qt::darkGreen);
        ASSERT_FALSE(image.isNull()) << symbol.toStdString();
        // With no ratio given, one point is one pixel.
        EXPECT_EQ(image.size(), QSize(16, 16)) << symbol.toStdString();
        EXPECT_TRUE(hasPaint(image)) << symbol.toStdString();
    }
}

TEST(SymbolIconProvider, PaintsInTheTintAtTheDevicePixelRatio) {
    const QImage image = SymbolIconProvider::image(u"folder.fill", QSizeF(16, 16), QColor(255, 0, 0), 2.0);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only opaque pixels are compared, as those on a smoothed edge are partly transparent
            // and their colour may be rounded.
            if (pixel.alpha() == 255) {
                ASSERT_EQ(pixel, QColor(255, 0, 0)) << x << "," << y;
            }
        }
    // The loop would also pass on an image with no opaque pixel, so one inside the folder is
    // checked by name: pixel (16, 18) at ratio 2 is point (8, 9).
    EXPECT_EQ(image.pixelColor(16, 18), QColor(255, 0, 0));
}

TEST(SymbolIconProvider, KeepsTheSymbolSquareAndCentredInAWideImage) {
    // The symbol's side is the smaller dimension, 16, and its left edge is (48 - 16) / 2 = 16, so
    // only columns 16 to 31 may hold paint.
    const QImage image = SymbolIconProvider::image(u"folder.fill", QSizeF(48, 16), Qt::black);
    ASSERT_EQ(image.size(), QSize(48, 16));
    EXPECT_FALSE(hasPaint(image.copy(0, 0, 16, 16)));
    EXPECT_TRUE(hasPaint(image.copy(16, 0, 16, 16)));
    EXPECT_FALSE(hasPaint(image.copy(32, 0, 16, 16)));
}

TEST(SymbolIconProvider, UnknownNamesAndEmptySizesGiveANullImage) {
    EXPECT_FALSE(SymbolIconProvider::contains(u"no.such.symbol"));
    EXPECT_TRUE(SymbolIconProvider::image(u"no.such.symbol", QSizeF(16, 16), Qt::black).isNull());
    EXPECT_TRUE(SymbolIconProvider::image(u"", QSizeF(16, 16), Qt::black).isNull());
    // Names are matched with their case.
    EXPECT_TRUE(SymbolIconProvider::image(u"Folder.Fill", QSizeF(16, 16), Qt::black).isNull());
    EXPECT_TRUE(SymbolIconProvider::image(u"folder.fill", QSizeF(0, 16), Qt::black).isNull());
    // A ratio of 0 leaves no pixels to draw on, just as a width of 0 does.
    EXPECT_TRUE(SymbolIconProvider::image(u"folder.fill", QSizeF(16, 16), Qt::black, 0).isNull());
}
