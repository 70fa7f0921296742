// Previews of hostile files a repository can hold: each is handed to the view that previews it, as selecting
// the file does, and timed until the view shows it or says it is too large. A few kilobytes used to hold the
// window for seconds and take gigabytes; the goal for every input is: previewed or refused within 1 s and
// 200 MB, and no frame of the main thread waits more than 50 ms meanwhile. No git work stands behind them.
//
// Counters: `peak_mb` is the most the process's resident memory grew while one preview ran (its high-water
// mark reset before each), `longest_frame_wait_ms` the longest the main thread went without serving its
// event loop (a 1 ms timer's largest gap, the call that hands the file over included).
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
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using namespace HostilePreviewInputs;

// Resident memory in bytes, now or at its high-water mark, from /proc/self/status.
qint64 residentBytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

// Starts the resident high-water mark again from what is resident now.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Runs `handOver` on the main thread and spins the event loop until `isDone`; records the wall time, the
// memory the process grew by at its peak, and the longest wait of the main thread. `clear`, untimed, first
// takes the last preview away, so each iteration previews afresh.
void measurePreview(benchmark::State& state, const std::function<void()>& clear, const std::function<void()>& handOver,
                    const std::function<bool()>& isDone) {
    double peakMB = 0, longestWaitMs = 0;
    for (auto _ : state) {
        clear();
        while (!isDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        resetPeakMemory();
        const qint64 baseline = residentBytes("VmRSS");
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticks.start();
        QElapsedTimer wall;
        wall.start();
        sinceTick.start();
        handOver();
        while (!isDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        ticks.stop();
        state.SetIterationTime(seconds);
        peakMB = std::max(peakMB, double(residentBytes("VmHWM") - baseline) / (1024 * 1024));
        longestWaitMs = std::max(longestWaitMs, longest);
    }
    state.counters["peak_mb"] = peakMB;
    state.counters["longest_frame_wait_ms"] = longestWaitMs;
}

// An image or drawing handed to the comparison as the new side of an added file; each iteration a new file.
void previewImage(benchmark::State& state, const QString& path, const QByteArray& bytes) {
    VisualImageDiffView view;
    view.resize(1000, 600);
    const FileChange file{.path = path, .isBinaryImage = !path.endsWith(".svg")};
    measurePreview(
        state, [&] { view.setImages(file, std::nullopt, std::nullopt); },
        [&] { view.setImages(file, std::nullopt, bytes); }, [&] { return !view.canvas().isDecoding(); });
    state.counters["refused"] = view.canvas().side(1).isTooLarge;
}

void BM_PreviewNestedDrawings(benchmark::State& state) {
    // Ten drawings of 5000 by 5000 pixels, nested in a drawing of 3 KB.
    static const QByteArray svg = nestedDrawings(10, 5000);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/nested.svg"), svg);
}
BENCHMARK(BM_PreviewNestedDrawings)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingWithRasterLinks(benchmark::State& state) {
    // Ten PNG pictures of 5790 by 5790 pixels in data links: about 1 MB of drawing.
    static const QByteArray svg = rasterLinks(10, QSize(5790, 5790));
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/links.svg"), svg);
}
BENCHMARK(BM_PreviewDrawingWithRasterLinks)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDeeplyNestedGroups(benchmark::State& state) {
    // One million groups, each inside the one before.
    static const QByteArray svg = nestedGroups(1000000);
    state.counters["input_kb"] = svg.size() / 1024.0;
    previewImage(state, QStringLiteral("art/deep.svg"), svg);
}
BENCHMARK(BM_PreviewDeeplyNestedGroups)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewHugePNG(benchmark::State& state) {
    // A PNG whose header claims 5790 by 5790 pixels, in about 100 KB.
    static const QByteArray png = pngOfSize(QSize(5790, 5790));
    state.counters["input_kb"] = png.size() / 1024.0;
    previewImage(state, QStringLiteral("art/huge.png"), png);
}
BENCHMARK(BM_PreviewHugePNG)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownOfOpenBrackets(benchmark::State& state) {
    // 160,000 "[" with no link to close them, the new version of a Markdown file.
    static const QString markdown(160000, u'[');
    MarkdownRichDiffView view;
    view.resize(1000, 600);
    measurePreview(
        state, [&] { view.setTexts(QString(), QString()); }, [&] { view.setTexts(QString(), markdown); },
        [&] { return !view.isRendering(); });
    const QList<ContentUnavailableView*> tooLarge = view.findChildren<ContentUnavailableView*>("markdownTooLarge");
    state.counters["refused"] = std::any_of(tooLarge.begin(), tooLarge.end(), [](ContentUnavailableView* page) {
        return page->isVisibleTo(page->parentWidget());
    });
}
BENCHMARK(BM_PreviewMarkdownOfOpenBrackets)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownOfOpenBracketsInLines(benchmark::State& state) {
    // The same 160,000 "[" in lines of the argument's length, no longer than the preview lays out: it previews.
    const int length = int(state.range(0));
    const QString markdown = (QString(length, u'[') + u'\n').repeated(160000 / length);
    MarkdownRichDiffView view;
    view.resize(1000, 600);
    view.show();
    measurePreview(
        state, [&] { view.setTexts(QString(), QString()); }, [&] {
            view.setTexts(QString(), markdown);
        },
        [&] { return !view.isRendering(); });
    // The first paint lays the shown column out, on the main thread.
    QElapsedTimer paint;
    paint.start();
    view.grab();
    state.counters["first_paint_ms"] = double(paint.nsecsElapsed()) / 1e6;
}
BENCHMARK(BM_PreviewMarkdownOfOpenBracketsInLines)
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
    view.show();
    bool previewing = false, resized = false;
    measurePreview(
        state,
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
BENCHMARK(BM_PreviewMarkdownNearTheBudgetShownAndResized)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDrawingShownAndResized(benchmark::State& state) {
    // Ten thousand squares drawn through uses of uses, within the budget, at 2000 by 2000: shown, then made
    // narrower, until the drawing is rendered at the new size.
    static const QByteArray svg = usesOfUses(4, 10, R"(width="2000" height="2000" viewBox="0 0 8 8")");
    state.counters["input_kb"] = svg.size() / 1024.0;
    VisualImageDiffView view;
    view.resize(1000, 600);
    view.show();
    auto& canvas = *view.findChild<ImageComparisonCanvas*>("imageComparisonCanvas");
    const FileChange file{.path = QStringLiteral("art/squares.svg")};
    bool previewing = false;
    QSize firstShown;
    measurePreview(
        state,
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
BENCHMARK(BM_PreviewDrawingShownAndResized)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewDeepJSON(benchmark::State& state) {
    // 1 MB of JSON nested 1,000 deep: half a million numbers whose key paths are each 1,000 steps long.
    static const QString json = deepJSON(1000, 500000);
    state.counters["input_kb"] = json.size() / 1024.0;
    StructuredKeyValueDiffView view(false);
    view.resize(1000, 600);
    measurePreview(
        state, [&] { view.setTexts(QString(), QString()); }, [&] { view.setTexts(QString(), json); },
        [&] { return !view.isReading(); });
    state.counters["refused"] =
        view.findChild<ContentUnavailableView*>("structuredEmpty")->title() == QStringLiteral("Too Large to Preview");
}
BENCHMARK(BM_PreviewDeepJSON)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
