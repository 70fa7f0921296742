// The image comparison from wide to narrow: its cards and top bar shorten labels and drop parts, in a set
// order, but never cut a number nor draw one control over another.

#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DiffViewer/VisualImageDiffView.h"
#include "GreenPicture.h"
#include "UI/LayoutSoundness.h"
#include "support/PaintedTexts.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// A drawing of exactly `bytes` bytes.
QByteArray narrowTestDrawing(int bytes) {
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/><!--)";
    const QByteArray end = "--></svg>";
    return svg + QByteArray(bytes - svg.size() - end.size(), 'x') + end;
}

}  // namespace

TEST(ImageComparisonNarrow, CardsKeepTheirNumbersWholeAtEveryWidth) {
    VisualImageDiffView view;
    view.setImages(FileChange{.path = "art/logo.svg"}, narrowTestDrawing(198), narrowTestDrawing(200));
    auto& canvas = *view.findChild<ImageComparisonCanvas*>("imageComparisonCanvas");
    ASSERT_TRUE(waitFor([&] { return !canvas.isDecoding(); }));
    const QString full = canvas.metadataText(1);
    ASSERT_EQ(full, "SVG \u00B7 " + formattedByteCount(200));
    for (const int width : {1100, 760, 640, 560, 500, 460, 420, 380}) {
        view.resize(width, 600);
        view.show();
        waitFor([] { return false; }, std::chrono::milliseconds(30));
        const QStringList painted = paintedTexts(canvas);
        EXPECT_EQ(LayoutSoundness::faults(view).join("\n").toStdString(), "") << width;
        for (const QString& text : painted) {
            if (text.contains(formattedByteCount(200).left(3))) {
                EXPECT_TRUE(text == full || text == formattedByteCount(200)) << width << ": " << text.toStdString();
            }
        }
    }
}
// The side-by-side cards' header texts as they give way: the title shortens, then the metadata takes its
// shorter form, then the title goes, then the metadata; each fits the width it is given.
TEST(ImageComparisonNarrow, CardHeadersGiveWayInOrder) {
    VisualImageDiffView view;
    const QByteArray png = greenPictureBytes(640, 480);
    view.setImages(FileChange{.path = "a.png", .isBinaryImage = true}, png, png);
    const auto& canvas = view.canvas();
    ASSERT_TRUE(waitFor([&] { return !canvas.isDecoding(); }));
    const QString size = formattedByteCount(png.size());
    const QStringList forms{canvas.metadataText(0), QStringLiteral("640 \u00D7 480 \u00B7 ") + size, size, QString()};
    int lastForm = 0;
    bool titleGone = false;
    for (qreal width = 400; width >= 0; width -= 2) {
        const auto texts = canvas.cardHeaderTexts(0, width);
        const int form = int(forms.indexOf(texts.meta));
        ASSERT_GE(form, 0) << width << ": " << texts.meta.toStdString();
        EXPECT_GE(form, lastForm) << width;
        lastForm = form;
        if (texts.title.isEmpty()) titleGone = true;
        EXPECT_FALSE(titleGone && !texts.title.isEmpty()) << width;
        EXPECT_TRUE(texts.title.isEmpty() || texts.title == "Previous (HEAD)" || texts.title.endsWith(u'\u2026')) << width;
    }
    EXPECT_EQ(lastForm, 3);
}
