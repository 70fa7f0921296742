// The diff viewer's hot paths, on a generated diff of 100,000 lines: from parsed hunks to the first painted
// screen (offscreen), one scroll step, and git's own `git diff` of the same change against our parse plus
// first paint in the same run (counter "percent_of_git"; the goal is under 100). Goals: first paint within
// 50 ms, a scroll step within 8 ms. A changed pair of lines of twenty million characters is made, painted
// and painted again, each within the same 50 ms. The highlighter is measured cold on a screen of 60 long lines of this
// project's own sources (goal: within 4 ms), without the cache the views use.
#include "BenchWorkspace.h"
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/State/WorkspaceStore.h"
#include "Core/Syntax/SyntaxHighlighterEngine.h"
#include "UI/DiffViewer/DiffView.h"


#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int diffLineCount = 100000;

// A repository whose working tree changes every other line of a 100,000-line source file, made once.
struct GeneratedDiff {
    QTemporaryDir folder;
    QByteArray diffOutput;

    GeneratedDiff() {
        const auto git = [this](const QStringList& arguments) {
            QProcess process;
            process.setWorkingDirectory(folder.path());
            process.start("git", arguments);
            process.waitForFinished(-1);
            return process.readAllStandardOutput();
        };
        git({"init", "-q"});
        QByteArray original, changed;
        for (int i = 0; i < diffLineCount / 2; ++i) {
            const QByteArray line = "    let value" + QByteArray::number(i) + " = compute(\"item\", " + QByteArray::number(i) + ") // note\n";
            original += line;
            changed += i % 2 ? line : QByteArray(line).replace("compute", "computeFaster");
        }
        QFile file(folder.filePath("Generated.swift"));
        file.open(QIODevice::WriteOnly);
        file.write(original);
        file.close();
        git({"add", "."});
        git({"-c", "user.name=b", "-c", "user.email=b@b", "commit", "-qm", "base"});
        file.open(QIODevice::WriteOnly);
        file.write(changed);
        file.close();
        diffOutput = git({"diff", "--no-color", "--no-ext-diff", "-U3"});
    }

    QByteArray runGitDiff() const {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start("git", {"diff", "--no-color", "--no-ext-diff", "-U3"});
        process.waitForFinished(-1);
        return process.readAllStandardOutput();
    }
};

const GeneratedDiff& generated() {
    static const GeneratedDiff diff;
    return diff;
}

FileChange fileOf(QByteArrayView diff) {
    return FileChange{.path = "Sources/Generated.swift", .hunks = GitParsers::parseUnifiedDiff(diff, false)};
}

void paintOnce(QWidget& view, QImage& target) {
    QPainter painter(&target);
    view.render(&painter);
}

void BM_DiffFirstPaint(benchmark::State& state) {
    forgetSavedWorkspace();
    WorkspaceStore store;
    const FileChange file = fileOf(generated().diffOutput);
    QImage target(1000, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DiffView view(store, file, DiffSource::workingCopy);
        view.resize(1000, 800);
        paintOnce(view, target);
    }
    state.counters["lines"] = diffLineCount;
}
BENCHMARK_REPORTING_ERRORS(BM_DiffFirstPaint)->Unit(benchmark::kMillisecond);

void BM_DiffScrollStep(benchmark::State& state) {
    forgetSavedWorkspace();
    WorkspaceStore store;
    DiffView view(store, fileOf(generated().diffOutput), DiffSource::workingCopy);
    view.resize(1000, 800);
    QImage target(1000, 800, QImage::Format_ARGB32_Premultiplied);
    paintOnce(view, target);
    QScrollBar* bar = view.findChild<QAbstractScrollArea*>("diffHunkCanvas")->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->singleStep() > bar->maximum() ? 0 : bar->value() + bar->singleStep());
        paintOnce(view, target);
    }
}
BENCHMARK_REPORTING_ERRORS(BM_DiffScrollStep)->Unit(benchmark::kMillisecond);

void BM_DiffParseAndFirstPaintAgainstGit(benchmark::State& state) {
    forgetSavedWorkspace();
    WorkspaceStore store;
    QImage target(1000, 800, QImage::Format_ARGB32_Premultiplied);
    double gitSeconds = 0, ourSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = generated().runGitDiff();
        gitSeconds += timer.nsecsElapsed() / 1e9;
        timer.restart();
        // As the store does: git's bytes go to the parser as they are.
        DiffView view(store, fileOf(output), DiffSource::workingCopy);
        view.resize(1000, 800);
        paintOnce(view, target);
        ourSeconds += timer.nsecsElapsed() / 1e9;
    }
    state.counters["git_ms"] = benchmark::Counter(gitSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ours_ms"] = benchmark::Counter(ourSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["percent_of_git"] = gitSeconds > 0 ? 100 * ourSeconds / gitSeconds : 0;
}
BENCHMARK_REPORTING_ERRORS(BM_DiffParseAndFirstPaintAgainstGit)->Unit(benchmark::kMillisecond)->Iterations(5);

// A file of one line of twenty million characters, changed at its last: the pair of lines a minified file
// gives. The letters are plain ASCII or, with `accented`, "é", whose characters must be found one by one.
FileChange pairOfLongLines(bool accented) {
    constexpr qsizetype length = 20000000;
    const QChar letter = accented ? QChar(0x00E9) : QChar(u'a');
    const QString before(length, letter);
    const QString after = QString(before).replace(length - 1, 1, u'b');
    const DiffLine removed{.kind = DiffLine::Kind::deletion, .oldLineNumber = 1, .content = before};
    const DiffLine added{.kind = DiffLine::Kind::addition, .newLineNumber = 1, .content = after};
    return FileChange{.path = "Sources/minified.js", .hunks = {DiffHunk{.header = "@@ -1 +1 @@", .lines = {removed, added}}}};
}

// The diff view made and painted once, on the pair of long lines; goal: within 50 ms, as for any frame.
void BM_DiffPairOfLongLinesFirstPaint(benchmark::State& state) {
    forgetSavedWorkspace();
    WorkspaceStore store;
    const FileChange file = pairOfLongLines(state.range(0) != 0);
    QImage target(1000, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DiffView view(store, file, DiffSource::workingCopy);
        view.resize(1000, 800);
        paintOnce(view, target);
    }
}
BENCHMARK_REPORTING_ERRORS(BM_DiffPairOfLongLinesFirstPaint)->ArgName("accented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same view painted again, as scrolling or a window on top of it asks; goal: what a short line costs.
void BM_DiffPairOfLongLinesRepaint(benchmark::State& state) {
    forgetSavedWorkspace();
    WorkspaceStore store;
    DiffView view(store, pairOfLongLines(state.range(0) != 0), DiffSource::workingCopy);
    view.resize(1000, 800);
    QImage target(1000, 800, QImage::Format_ARGB32_Premultiplied);
    paintOnce(view, target);
    for (auto _ : state) paintOnce(view, target);
}
BENCHMARK_REPORTING_ERRORS(BM_DiffPairOfLongLinesRepaint)->ArgName("accented")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 60 longest lines (up to the highlighter's limit) of this project's sources.
QStringList longSourceLines() {
    QStringList lines;
    QDir sources(QStringLiteral(KELVO_SOURCE_DIR "/src/UI/DiffViewer"));
    for (const QString& name : sources.entryList({"*.cpp"})) {
        QFile file(sources.filePath(name));
        if (file.open(QIODevice::ReadOnly)) lines += QString::fromUtf8(file.readAll()).split(u'\n');
    }
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return lines.mid(0, 60);
}

void BM_HighlighterColdScreen(benchmark::State& state) {
    const QStringList lines = longSourceLines();
    for (auto _ : state) {
        for (const QString& line : lines)
            benchmark::DoNotOptimize(SyntaxHighlighterEngine::highlight(line, SyntaxLanguage::cLike));
    }
    state.counters["lines"] = double(lines.size());
}
BENCHMARK_REPORTING_ERRORS(BM_HighlighterColdScreen)->Unit(benchmark::kMillisecond);

}  // namespace
