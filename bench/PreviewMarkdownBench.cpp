// The Markdown preview of files whose inline syntax or characters cost far more to lay out than their size,
// each under the characters a preview reads: emphasis, code spans, links and unclosed openers packed into
// lines of 10,000 characters, and letters carrying thousands of combining accents. Each is the new version
// of a file, handed to the view shown, as selecting the file does, and timed until the view shows it (or
// says it is too large) and has painted it once. The goal for every input: within 1 s and 200 MB, no frame of
// the main thread waiting more than 50 ms. How each is measured: PreviewMeasurement.h.
#include "PreviewMeasurement.h"
#include "ReportingErrors.h"
#include "support/HostilePreviewInputs.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DiffViewer/MarkdownRichDiffView.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace HostilePreviewInputs;

// `markdown` as the new version of a Markdown file, and `before` as its old one; `refused` is 1 when a column
// said it is too large.
void previewMarkdown(benchmark::State& state, const QString& markdown, const QString& before = QString()) {
    state.counters["input_kb"] = markdown.size() / 1024.0;
    MarkdownRichDiffView view;
    view.resize(1000, 600);
    PreviewMeasurement::measure(
        state, view, [&] { view.setTexts(QString(), QString()); }, [&] { view.setTexts(before, markdown); },
        [&] { return !view.isRendering(); });
    const QList<ContentUnavailableView*> pages = view.findChildren<ContentUnavailableView*>("markdownTooLarge");
    state.counters["refused"] = std::any_of(pages.begin(), pages.end(), [](ContentUnavailableView* page) {
        return page->isVisibleTo(page->parentWidget());
    });
}

void BM_PreviewMarkdownLineOfEmphasis(benchmark::State& state) {
    // One line of 10 KB: "*a* " 2,499 times.
    static const QString markdown = repeatedLines(QStringLiteral("*a* "), 2499, 1);
    previewMarkdown(state, markdown);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownLineOfEmphasis)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownLinesOfCodeSpans(benchmark::State& state) {
    // 260 KB: 26 lines of "`a` " 2,500 times.
    static const QString markdown = repeatedLines(QStringLiteral("`a` "), 2500, 26);
    previewMarkdown(state, markdown);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownLinesOfCodeSpans)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownLinesOfLinks(benchmark::State& state) {
    // 260 KB: 26 lines of "[a](b)" 1,666 times.
    static const QString markdown = repeatedLines(QStringLiteral("[a](b)"), 1666, 26);
    previewMarkdown(state, markdown);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownLinesOfLinks)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownLinesOfUnclosedEmphasis(benchmark::State& state) {
    // 260 KB: 26 lines of "*a " 3,333 times, none closed.
    static const QString markdown = repeatedLines(QStringLiteral("*a "), 3333, 26);
    previewMarkdown(state, markdown);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownLinesOfUnclosedEmphasis)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownLinesOfAccents(benchmark::State& state) {
    // 26 lines, each one letter "a" carrying 9,998 combining accents.
    static const QString markdown = repeatedLines(accentedLetter(9998), 1, 26);
    previewMarkdown(state, markdown);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownLinesOfAccents)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownOneLetterLines(benchmark::State& state) {
    // 256 KB: 131,000 lines of one letter, each a block of its own.
    static const QString markdown = repeatedLines(QStringLiteral("a"), 1, 131000);
    previewMarkdown(state, markdown);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownOneLetterLines)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownOneLetterLinesChangedOnBothSides(benchmark::State& state) {
    // Both versions 131,000 lines of one letter, the new one different throughout.
    static const QString before = repeatedLines(QStringLiteral("a"), 1, 131000);
    static const QString after = repeatedLines(QStringLiteral("b"), 1, 131000);
    previewMarkdown(state, after, before);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownOneLetterLinesChangedOnBothSides)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PreviewMarkdownLongHighlightedCodeLines(benchmark::State& state) {
    // A code block of 200 highlighted lines of 1,200 characters, each a run of tokens.
    static const QString markdown = "```js\n" + repeatedLines(QStringLiteral("let a = 1; "), 109, 200) + "```\n";
    previewMarkdown(state, markdown);
}
BENCHMARK_REPORTING_ERRORS(BM_PreviewMarkdownLongHighlightedCodeLines)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
