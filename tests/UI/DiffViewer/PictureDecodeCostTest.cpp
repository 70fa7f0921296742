// A picture is charged everything decoding it allocates, whatever its header or directory claims: text it
// carries is never inflated, an icon is charged the picture it really holds, a picture turned upright its
// turned copy. A decode nobody waits for any more ends at once and never holds back the next one.

#include "support/HostilePreviewInputs.h"
#include "support/WaitFor.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DiffViewer/PreviewWork.h"
#include "UI/DiffViewer/SVGDrawing.h"
#include "UI/DiffViewer/SVGSanitizer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>

using namespace HostilePreviewInputs;

namespace {

QImage decoded(const QByteArray& bytes, const char* format) {
    return ImageComparisonCanvas::decodedSide(bytes, false, QString::fromLatin1(format)).image;
}

// A small PNG whose colours come of its palette and its transparency chunk, and one whose gamma chunk
// changes them: dropping a chunk that changes pixels would show.
QByteArray palettedTransparentPNG() {
    QImage image(QSize(16, 16), QImage::Format_Indexed8);
    image.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 40)});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) image.setPixel(x, y, (x + y) % 2);
    return encoded(image, "PNG");
}

QByteArray withChunkAfterHeader(const QByteArray& png, const QByteArray& chunk) {
    constexpr qsizetype afterHeader = 8 + 25;
    return png.first(afterHeader) + chunk + png.sliced(afterHeader);
}

// The bytes of each picture a cleaned drawing links in data.
QList<QByteArray> linkedPictures(const QByteArray& cleanedSVG) {
    static const QRegularExpression link(QStringLiteral("data:image/[a-z+]+;base64,([A-Za-z0-9+/=]+)"));
    QList<QByteArray> pictures;
    for (auto matches = link.globalMatch(QString::fromUtf8(cleanedSVG)); matches.hasNext();)
        pictures << QByteArray::fromBase64(matches.next().captured(1).toLatin1());
    return pictures;
}

}  // namespace

TEST(PictureDecodeCost, APNGIsDecodedWithoutItsTextAndWithEveryChunkThatChangesItsPixels) {
    const QByteArray plain = pngOfSize(QSize(64, 64));
    const QByteArray paletted = palettedTransparentPNG();
    // 64 chunks of 1 MB of text each, in about 70 KB.
    const QByteArray textBomb = pngWithCompressedText(plain, 64, 1024 * 1024);
    struct Case {
        const char* what;
        QByteArray png;
        QByteArray plainPNG;  // the same pixels without what goes; none to compare with the whole file's
    };
    const QList<Case> cases{
        {"compressed text chunks", textBomb, plain},
        {"a plain text chunk", withChunkAfterHeader(plain, pngChunk("tEXt", QByteArray("Title\0logo", 10))), plain},
        {"an international text chunk",
         withChunkAfterHeader(plain, pngChunk("iTXt", QByteArray("Title\0\0\0\0\0logo", 14))), plain},
        {"a palette with transparency", paletted, paletted},
        {"a gamma chunk and text",
         withChunkAfterHeader(withChunkAfterHeader(paletted, pngChunk("tEXt", QByteArray("A\0b", 3))),
                              pngChunk("gAMA", QByteArray("\0\0\x27\x10", 4))),
         QByteArray()},    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageComparisonCanvas::Side side = ImageComparisonCanvas::decodedSide(c.png, false, "png");
        ASSERT_FALSE(side.image.isNull());
        // Qt's reader hands over each text chunk it inflated as the picture's text.
        EXPECT_EQ(side.image.textKeys(), QStringList());
        const QImage expected = QImage::fromData(c.plainPNG.isEmpty() ? c.png : c.plainPNG, "PNG");
        EXPECT_EQ(side.image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }

    // A drawing linking the picture links it without its text, which QtSvg would inflate too.
    const SVGSanitizer::CleanedDrawing cleaned =
        SVGSanitizer::withoutExternalReferences(drawing(linkedPicture("image/png", textBomb)));
    const QList<QByteArray> pictures = linkedPictures(cleaned.svg);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(pictures[0].contains("zTXt"));
    EXPECT_EQ(QImage::fromData(pictures[0]).convertToFormat(QImage::Format_ARGB32),
              QImage::fromData(plain).convertToFormat(QImage::Format_ARGB32));
}

TEST(PictureDecodeCost, AnIconIsChargedThePictureItHoldsNotTheSizeItsDirectorySays) {
    const QByteArray hugePNG = pngOfSize(QSize(5790, 5790));
    const QByteArray iconLie = iconHoldingPNG(QSize(16, 16), hugePNG);
    const ImageComparisonCanvas::Side lying = ImageComparisonCanvas::decodedSide(iconLie, false, "ico");
    EXPECT_TRUE(lying.isTooLarge);
    EXPECT_TRUE(lying.image.isNull());
    EXPECT_TRUE(SVGDrawing::fromMarkup(drawing(linkedPicture("image/x-icon", iconLie))).isTooLarge());

    const QByteArray honest = iconHoldingPNG(QSize(48, 48), pngOfSize(QSize(48, 48)));
    EXPECT_EQ(decoded(honest, "ico").size(), QSize(48, 48));
    EXPECT_TRUE(SVGDrawing::fromMarkup(drawing(linkedPicture("image/x-icon", honest))).isValid());

    // The PNG an icon holds is decoded without its text too, alone and in a drawing.
    const QByteArray textBomb =
        iconHoldingPNG(QSize(48, 48), pngWithCompressedText(pngOfSize(QSize(48, 48)), 64, 1024 * 1024));
    const QImage icon = decoded(textBomb, "ico");
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_TRUE(icon.text(QStringLiteral("Comment")).isEmpty()) << "Qt's reader inflated the text";
    const QList<QByteArray> pictures =
        linkedPictures(SVGSanitizer::withoutExternalReferences(drawing(linkedPicture("image/x-icon", textBomb))).svg);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(pictures[0].contains("zTXt"));
    EXPECT_EQ(QImage::fromData(pictures[0]).size(), QSize(48, 48));
}

TEST(PictureDecodeCost, APictureStoredTurnedIsPaintedUprightWithoutACopy) {
    // 36 MB decoded: within a side's budget once, past it with a turned copy beside it.
    const QByteArray large = jpegOfSize(QSize(3000, 3000), false);
    for (const quint16 orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const ImageComparisonCanvas::Side side =
            ImageComparisonCanvas::decodedSide(jpegWithOrientation(large, orientation), false, "jpg");
        EXPECT_FALSE(side.isTooLarge);
        EXPECT_EQ(side.shownSize(), QSize(3000, 3000));
    }

    // Every orientation a file can declare paints what Qt's own upright reading of it gives: four flat
    // colours, one a quadrant, so the JPEG's blur at the seams stays away from the sampled centres.
    QImage quadrants(QSize(64, 32), QImage::Format_RGB32);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) quadrants.setPixelColor(x, y, colours[(y / 16) * 2 + x / 32]);
    const QByteArray plain = encoded(quadrants, "JPEG");
    for (quint16 orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray jpeg = jpegWithOrientation(plain, orientation);
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader upright(&buffer, "jpeg");
        upright.setAutoTransform(true);
        const QImage expected = upright.read();
        ASSERT_FALSE(expected.isNull());

        ImageComparisonCanvas canvas;
        canvas.resize(900, 500);
        canvas.setSides(FileChange{.path = "photo.jpg", .isBinaryImage = true}, std::nullopt, jpeg);
        ASSERT_TRUE(waitFor([&] { return !canvas.isDecoding(); }));
        EXPECT_EQ(canvas.side(1).shownSize(), expected.size());
        const QImage painted = canvas.grab().toImage();
        // The picture is shown at its own size, centred in its card: find it by its corners' colours.
        const auto samples = [](const QImage& image, const QRect& box) {
            QList<QRgb> found;
            for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)})
                found << image.pixel(box.x() + int(at.x() * box.width()), box.y() + int(at.y() * box.height()));
            return found;
        };
        const QList<QRgb> wanted = samples(expected, expected.rect());
        bool seen = false;
        for (int y = 0; y + expected.height() <= painted.height() && !seen; ++y)
            for (int x = 0; x + expected.width() <= painted.width() && !seen; ++x) {
                const QList<QRgb> here = samples(painted, QRect(QPoint(x, y), expected.size()));
                seen = std::equal(here.begin(), here.end(), wanted.begin(), [](QRgb a, QRgb b) {
                    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 60;
                });
            }
        EXPECT_TRUE(seen) << "the painted picture is not the upright one";
    }
}

TEST(PictureDecodeCost, AWebPIsChargedTheThirtyTwoBitsAPixelItDecodesTo) {
    if (!QImageWriter::supportedImageFormats().contains("webp")) GTEST_SKIP() << "Qt has no WebP plugin here";
    const ImageComparisonCanvas::Side side =
        ImageComparisonCanvas::decodedSide(webpOfSize(QSize(2049, 2048)), false, "webp");
    EXPECT_FALSE(side.isTooLarge);
    EXPECT_EQ(side.image.size(), QSize(2049, 2048));
}

TEST(PictureDecodeCost, ADecodeThatIsStoppedEndsWithoutAPicture) {
    const auto hasPicture = [](const ImageComparisonCanvas::Side& side) {
        return !side.image.isNull() || side.svg.isValid();
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool isSVG;
        const char* extension;
    };
    for (const Case& c : {Case{"a picture", pngOfSize(QSize(2048, 2048)), false, "png"},
                          Case{"a drawing", texts(100), true, "svg"}}) {
        SCOPED_TRACE(c.what);
        const auto latest = std::make_shared<std::atomic<quint64>>(1);
        const PreviewWorkStop stop(latest, 1);
        const auto decode = [&] { return ImageComparisonCanvas::decodedSide(c.bytes, c.isSVG, c.extension, stop); };
        EXPECT_TRUE(hasPicture(decode())) << "while wanted";
        *latest = 2;
        const ImageComparisonCanvas::Side stopped = decode();
        EXPECT_FALSE(hasPicture(stopped));
        EXPECT_FALSE(stopped.isTooLarge);
    }
}

TEST(PictureDecodeCost, WorkOvertakenWhileItRunsStopsAndTheNextRunsInItsPlace) {
    // Both pool threads run work that would never end on its own; the work started after it in the same
    // slots can only run once the overtaken work stops.
    std::array<LatestPreviewWork, 2> work;
    std::atomic<int> running = 0;
    std::atomic<bool> release = false;
    QObject owner;
    QList<int> results;
    for (LatestPreviewWork& slot : work)
        slot.start(
            &owner,
            [&](const PreviewWorkStop& stop) {
                ++running;
                while (!stop.isRequested() && !release) QThread::msleep(1);
                return -1;
            },
            [&](int result) { results << result; });
    ASSERT_TRUE(waitFor([&] { return running == 2; }));
    for (int index = 0; index < 2; ++index)
        work[size_t(index)].start(&owner, [index] { return index; }, [&](int result) { results << result; });
    const bool nextFinished = waitFor([&] { return results.size() == 2; }, std::chrono::seconds(20));
    release = true;
    previewThreadPool().waitForDone();
    QCoreApplication::processEvents();
    ASSERT_TRUE(nextFinished);
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (QList<int>{0, 1})) << "the overtaken work hands nothing over";
}
