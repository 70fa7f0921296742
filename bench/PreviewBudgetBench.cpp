// Previews of hostile files a repository can hold: each is handed to the view that previews it, as selecting
// the file does, and timed until the view shows it or says it is too large. A few kilobytes used to hold the
// window for seconds and take gigabytes; the goal for every input is: previewed or refused within 1 s and
// 200 MB, and no frame of the main thread waits more than 50 ms meanwhile. No git work stands behind them.
//
// How each is measured: PreviewMeasurement.h.
#include "PreviewMeasurement.h"
#include "ReportingErrors.h"
#include "support/HostilePreviewInputs.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DiffViewer/ImageComparisonCanvas.h"
#include "UI/DiffViewer/MarkdownRichDiffView.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/DiffViewer/VisualImageDiffView.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageWriter>

#include <algorithm>
#include <functional>

namespace {

using namespace HostilePreviewInputs;
using PreviewMeasurement::measure;

// An image or drawing handed to the comparison: as the new side of an added file, or as both sides of a
// changed one (shown side by side); each iteration a new file. `refused` counts the sides said too large.
void previewImage(benchmark::State& state, const QString& path, const std::optional<QByteArray>& before,
                  const QByteArray& after) {
    VisualImageDiffView view;
    view.resize(1000, 600);
    const FileChange file{.path = path, .isBinaryImage = !path.endsWith(".svg")};
    measure(
        state, view, [&] { view.setImages(file, std::nullopt, std::nullopt); },
        [&] { view.setImages(file, before, after); }, [&] { return !view.canvas().isDecoding(); });
    state.counters["refused"] = int(view.canvas().side(0).isTooLarge) + int(view.canvas().side(1).isTooLarge);
}
void previewImage(benchmark::State& state, const QString& path, const QByteArray& bytes) {
    previewImage(state, path, std::nullopt, bytes);
}

void BM_PreviewNestedDrawings(benchmark::State& state) {
    // Ten drawings of 5000 by 5000 pixels, nested in a drawing of 3 KB.
    static const QByteArray svg = nestedDrawings(10, 5000);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/nested.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewNestedDrawings)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingWithRasterLinks(benchmark::State& state) {
    // Ten PNG pictures of 5790 by 5790 pixels in data links: about 1 MB of drawing.
    static const QByteArray svg = rasterLinks(10, QSize(5790, 5790));
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/links.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDrawingWithRasterLinks)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDeeplyNestedGroups(benchmark::State& state) {
    // One million groups, each inside the one before.
    static const QByteArray svg = nestedGroups(1000000);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/deep.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDeeplyNestedGroups)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewHugePNG(benchmark::State& state) {
    // A PNG whose header claims 5790 by 5790 pixels, in about 100 KB.
    static const QByteArray png = pngOfSize(QSize(5790, 5790));
    state.counters["input_kb"] = png.size() / 1024.0;
    previewImage(state, QStringLiteral("art/huge.png"), png);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewHugePNG)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingsOfLengthInCapitals(benchmark::State& state) {
    // Forty drawings nested in one of 12 KB, each 5000 by 5000 written "5000PX": QtSvg reads the number as
    // pixels, whatever follows it.
    static const QByteArray svg = nestedDrawingsDeclaring(40, "5000PX");
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/em.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDrawingsOfLengthInCapitals)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewSixteenBitPNGsSideBySide(benchmark::State& state) {
    // Two PNGs of 4096 by 4096 pixels, 16 bits a channel, of about 140 KB each: 128 MB each decoded as they
    // are stored.
    static const QByteArray before = deepPNGOfSize(QSize(4096, 4096));
    static const QByteArray after = deepPNGOfSize(QSize(4096, 4095));
    state.counters["input_kb"] = (before.size() + after.size()) / 1024.0;
    previewImage(state, QStringLiteral("art/deep-colour.png"), before, after);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewSixteenBitPNGsSideBySide)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewProgressiveJPEGsSideBySide(benchmark::State& state) {
    // Two progressive JPEGs of 4096 by 4096 pixels.
    static const QByteArray before = jpegOfSize(QSize(4096, 4096), /*progressive*/ true);
    static const QByteArray after = jpegOfSize(QSize(4096, 4095), /*progressive*/ true);
    state.counters["input_kb"] = (before.size() + after.size()) / 1024.0;
    previewImage(state, QStringLiteral("art/photo.jpg"), before, after);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewProgressiveJPEGsSideBySide)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewPNGsWithCompressedTextSideBySide(benchmark::State& state) {
    // A logo of 64 by 64 pixels changed on both sides, each carrying 136 compressed text chunks that inflate
    // to 1 MB each, in about 140 KB.
    static const QByteArray before = pngWithCompressedText(pngOfSize(QSize(64, 64)), 136, 1024 * 1024);
    static const QByteArray after = pngWithCompressedText(pngOfSize(QSize(64, 63)), 136, 1024 * 1024);
    state.counters["input_kb"] = (before.size() + after.size()) / 1024.0;
    previewImage(state, QStringLiteral("art/logo.png"), before, after);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewPNGsWithCompressedTextSideBySide)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingLinkingLyingIcons(benchmark::State& state) {
    // Four icons in data links, each directory saying 16 by 16 while its PNG holds 5790 by 5790 pixels.
    static const QByteArray icon = iconHoldingPNG(QSize(16, 16), pngOfSize(QSize(5790, 5790)));
    static const QByteArray svg = drawing(linkedPicture("image/x-icon", icon).repeated(4));
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/icons.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDrawingLinkingLyingIcons)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewTurnedJPEGsSideBySide(benchmark::State& state) {
    // Two JPEGs of 4096 by 4096 pixels stored turned a quarter, as a phone stores a picture taken sideways.
    static const QByteArray before = jpegWithOrientation(jpegOfSize(QSize(4096, 4096), false), 6);
    static const QByteArray after = jpegWithOrientation(jpegOfSize(QSize(4096, 4095), false), 6);
    state.counters["input_kb"] = (before.size() + after.size()) / 1024.0;
    previewImage(state, QStringLiteral("art/photo.jpg"), before, after);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewTurnedJPEGsSideBySide)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewWebPJustPastTwoThousand(benchmark::State& state) {
    // A WebP of 2049 by 2048 pixels, 16.8 MB decoded: it previews.
    if (!QImageWriter::supportedImageFormats().contains("webp")) {
        state.SkipWithError("Qt has no WebP plugin here");
        return;
    }
    static const QByteArray webp = webpOfSize(QSize(2049, 2048));
    state.counters["input_kb"] = webp.size() / 1024.0;
    previewImage(state, QStringLiteral("art/photo.webp"), webp);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewWebPJustPastTwoThousand)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewPictureChosenRightAfterACostlyOne(benchmark::State& state) {
    // Two progressive JPEGs of 3000 by 3000 pixels, within the budget but slow to decode, handed over and at
    // once replaced by a small PNG changed on both sides: timed until the PNG shows.
    static const QByteArray costlyBefore = jpegOfSize(QSize(3000, 3000), /*progressive*/ true);
    static const QByteArray costlyAfter = jpegOfSize(QSize(3000, 2999), /*progressive*/ true);
    static const QByteArray smallBefore = pngOfSize(QSize(64, 64));
    static const QByteArray smallAfter = pngOfSize(QSize(64, 63));
    VisualImageDiffView view;
    view.resize(1000, 600);
    const FileChange costly{.path = QStringLiteral("art/photo.jpg"), .isBinaryImage = true};
    const FileChange small{.path = QStringLiteral("art/logo.png"), .isBinaryImage = true};
    measure(
        state, view, [&] { view.setImages(small, std::nullopt, std::nullopt); },
        [&] {
            view.setImages(costly, costlyBefore, costlyAfter);
            view.setImages(small, smallBefore, smallAfter);
        },
        [&] { return !view.canvas().isDecoding(); });
    state.counters["shown"] = view.canvas().side(1).image.size() == QSize(64, 63);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewPictureChosenRightAfterACostlyOne)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownOfOpenBrackets(benchmark::State& state) {
    // 160,000 "[" with no link to close them, the new version of a Markdown file.
    static const QString markdown(160000, u'[');
    MarkdownRichDiffView view;
    view.resize(1000, 600);
    measure(
        state, view, [&] { view.setTexts(QString(), QString()); }, [&] { view.setTexts(QString(), markdown); },
        [&] { return !view.isRendering(); });
    const QList<ContentUnavailableView*> tooLarge = view.findChildren<ContentUnavailableView*>("markdownTooLarge");
    state.counters["refused"] = std::any_of(tooLarge.begin(), tooLarge.end(), [](ContentUnavailableView* page) {
        return page->isVisibleTo(page->parentWidget());
    });
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownOfOpenBrackets)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownOfOpenBracketsInLines(benchmark::State& state) {
    // The same 160,000 "[" in lines of the argument's length, no longer than the preview lays out: it previews.
    const int length = int(state.range(0));
    const QString markdown = (QString(length, u'[') + u'\n').repeated(160000 / length);
    MarkdownRichDiffView view;
    view.resize(1000, 600);
    measure(
        state, view, [&] { view.setTexts(QString(), QString()); }, [&] {
            view.setTexts(QString(), markdown);
        },
        [&] { return !view.isRendering(); });
    // The first paint lays the shown column out, on the main thread.
    QElapsedTimer paint;
    paint.start();
    view.grab();
    state.counters["first_paint_ms"] = double(paint.nsecsElapsed()) / 1e6;
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownOfOpenBracketsInLines)
    ->Arg(1000)->Arg(2000)->Arg(4000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownNearTheBudgetShownAndResized(benchmark::State& state) {
    // Every kind of block, repeated to just under the characters a preview reads, shown and then made
    // narrower: it is laid out again at the new width.
    static const QString section = QStringLiteral(
        "## A heading\n"
        "A paragraph with *emphasis*, **strong text**, `code` and [a link](https://example.com/page) that runs on "
        "long enough to wrap across several lines of the column it is shown in.\n"
        "> A quote of a line.\n"
        "- a bullet with ~~struck~~ text\n"
        "```cpp\nint main() { return 0; }\n```\n"
        "---\n");
    static const QString markdown = section.repeated(int((PreviewBudget::markdownCharacters - 1) / section.size()));
    state.counters["input_kb"] = markdown.size() / 1024.0;
    MarkdownRichDiffView view;
    view.resize(1000, 600);
    bool previewing = false, resized = false;
    measure(
        state, view,
        [&] {
            previewing = resized = false;
            view.resize(1000, 600);
            view.setTexts(QString(), QString());
        },
        [&] {
            previewing = true;
            view.setTexts(QString(), markdown);
        },
        [&] {
            if (view.isRendering()) return false;
            if (!previewing || resized) return true;
            resized = true;
            view.resize(760, 600);
            return false;
        });
    QElapsedTimer paint;
    paint.start();
    view.grab();
    state.counters["paint_ms"] = double(paint.nsecsElapsed()) / 1e6;
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownNearTheBudgetShownAndResized)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A drawing shown, then made narrower, until it is rendered at the new size. `paint_ms` is one paint of
// the comparison after that.
void previewDrawingShownAndResized(benchmark::State& state, const QString& path, const QByteArray& svg) {
    state.counters["input_kb"] = svg.size() / 1024.0;
    VisualImageDiffView view;
    view.resize(1000, 600);
    auto& canvas = *view.findChild<ImageComparisonCanvas*>("imageComparisonCanvas");
    const FileChange file{.path = path};
    bool previewing = false;
    QSize firstShown;
    measure(
        state, view,
        [&] {
            previewing = false;
            firstShown = QSize();
            view.resize(1000, 600);
            view.setImages(file, std::nullopt, std::nullopt);
        },
        [&] {
            previewing = true;
            view.setImages(file, std::nullopt, svg);
        },
        [&] {
            if (canvas.isDecoding() || canvas.isRenderingDrawing()) return false;
            if (!previewing) return true;
            const QSize shown = canvas.renderedDrawing(1).size();
            if (shown.isEmpty()) return false;
            if (firstShown.isEmpty()) {
                firstShown = shown;
                view.resize(700, 600);
                return false;
            }
            return shown != firstShown;
        });
    state.counters["refused"] = canvas.side(1).isTooLarge;
    QElapsedTimer paint;
    paint.start();
    for (int frame = 0; frame < 10; ++frame) canvas.repaint();
    state.counters["paint_ms"] = double(paint.nsecsElapsed()) / 1e6 / 10;
}

void BM_PreviewDrawingShownAndResized(benchmark::State& state) {
    // Ten thousand squares drawn through uses of uses, within the budget, at 2000 by 2000.
    static const QByteArray svg = usesOfUses(4, 10, R"(width="2000" height="2000" viewBox="0 0 8 8")");
    previewDrawingShownAndResized(state, QStringLiteral("art/squares.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDrawingShownAndResized)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingOfTexts(benchmark::State& state) {
    // 99,998 text elements of one letter: as many elements as the budget once allowed.
    static const QByteArray svg = texts(99998);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/texts.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDrawingOfTexts)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingOfStyleRules(benchmark::State& state) {
    // A style sheet of 10,000 rules over 10,000 squares.
    static const QByteArray svg = styleRules(10000, 10000);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/styled.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDrawingOfStyleRules)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewPolylineOfAMillionPoints(benchmark::State& state) {
    static const QByteArray svg = lineThrough(1000000);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/line.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewPolylineOfAMillionPoints)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewNestedDrawingsOfTexts(benchmark::State& state) {
    // Four nested drawings of 30,000 text elements each.
    static const QByteArray svg = nestedDrawingsOfTexts(4, 30000);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/nested-texts.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewNestedDrawingsOfTexts)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingOfTextsNearTheBudgetShownAndResized(benchmark::State& state) {
    // 5,800 text elements of one letter, just within what drawing may cost, at 2000 by 2000.
    static const QByteArray svg = texts(5800, 1, R"(width="2000" height="2000" viewBox="0 0 8 8")");
    previewDrawingShownAndResized(state, QStringLiteral("art/labels.svg"), svg);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDrawingOfTextsNearTheBudgetShownAndResized)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDeepJSON(benchmark::State& state) {
    // 1 MB of JSON nested 1,000 deep: half a million numbers whose key paths are each 1,000 steps long.
    static const QString json = deepJSON(1000, 500000);
    state.counters["input_kb"] = json.size() / 1024.0;
    StructuredKeyValueDiffView view(false);
    view.resize(1000, 600);
    measure(
        state, view, [&] { view.setTexts(QString(), QString()); }, [&] { view.setTexts(QString(), json); },
        [&] { return !view.isReading(); });
    state.counters["refused"] =
        view.findChild<ContentUnavailableView*>("structuredEmpty")->title() == QStringLiteral("Too Large to Preview");
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewDeepJSON)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
