// The blame sheet on a generated file of 50,000 lines written by 50 authors: from the blame records to the
// rows and the first painted screen (offscreen), against `git blame --porcelain` of the same file in the
// same run (counter "percent_of_git"; the goal is under 10), and one scroll step of a screen, which
// highlights only the rows that come into view (counter "highlighted_rows_per_screen").
#include "BenchGit.h"
#include "Core/GitEngine/GitParsers+Reflog.h"
#include "UI/RefSheets/BlameView.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

constexpr int authorCount = 50;
constexpr int linesPerAuthor = 1000;
const QString blamedFile = QStringLiteral("Generated.cpp");

// A repository in which each of 50 authors appended 1,000 lines of code to one file, made once.
struct GeneratedBlame {
    QTemporaryDir folder;
    QList<BlameLine> lines;

    GeneratedBlame() {
        runGit(folder.path(), {"init", "-q"});
        QByteArray content;
        for (int author = 0; author < authorCount; ++author) {
            for (int line = 0; line < linesPerAuthor; ++line) {
                content += "    const int value" + QByteArray::number(author * linesPerAuthor + line) +
                           " = compute(\"item\", " + QByteArray::number(line) + ");  // step\n";
            }
            QFile file(QDir(folder.path()).filePath(blamedFile));
            file.open(QIODevice::WriteOnly);
            file.write(content);
            file.close();
            const QString name = QStringLiteral("Author %1").arg(author);
            runGit(folder.path(), {"add", "."});
            runGit(folder.path(), {"-c", "user.name=" + name, "-c", "user.email=a" + QString::number(author) + "@x",
                                   "commit", "-qm", "Part " + QString::number(author)});
        }
        lines = GitParsers::parseBlamePorcelain(QString::fromUtf8(
            runGit(folder.path(), {"blame", "--line-porcelain", "--encoding=UTF-8", "HEAD", "--", blamedFile})));
    }
};

const GeneratedBlame& generated() {
    static const GeneratedBlame blame;
    return blame;
}

void paintOnce(QWidget& view, QImage& target) {
    QPainter painter(&target);
    view.render(&painter);
}

// Rows built and the first screen painted, per run.
void BM_BlameRowsAndFirstPaint(benchmark::State& state) {
    const QList<BlameLine>& lines = generated().lines;
    QImage target(920, 540, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        BlameView view;
        view.resize(920, 540);
        view.setLines(lines, blamedFile);
        paintOnce(view, target);
    }
    state.counters["lines"] = double(lines.size());
}
BENCHMARK_REPORTING_ERRORS(BM_BlameRowsAndFirstPaint)->Unit(benchmark::kMillisecond);

// The same, as a share of git's own time for the blame of the file.
void BM_BlameFirstPaintAgainstGit(benchmark::State& state) {
    const GeneratedBlame& blame = generated();
    QImage target(920, 540, QImage::Format_ARGB32_Premultiplied);
    double ourSeconds = 0;
    double gitSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        runGit(blame.folder.path(), {"blame", "--porcelain", "HEAD", "--", blamedFile});
        gitSeconds += timer.nsecsElapsed() / 1e9;
        timer.restart();
        BlameView view;
        view.resize(920, 540);
        view.setLines(blame.lines, blamedFile);
        paintOnce(view, target);
        ourSeconds += timer.nsecsElapsed() / 1e9;
    }
    state.counters["percent_of_git"] = gitSeconds > 0 ? 100 * ourSeconds / gitSeconds : 0;
}
BENCHMARK_REPORTING_ERRORS(BM_BlameFirstPaintAgainstGit)->Unit(benchmark::kMillisecond)->Iterations(5);

// One screen further down: only the rows that come into view are highlighted.
void BM_BlameScrollScreen(benchmark::State& state) {
    BlameView view;
    view.resize(920, 540);
    view.setLines(generated().lines, blamedFile);
    QImage target(920, 540, QImage::Format_ARGB32_Premultiplied);
    paintOnce(view, target);
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        paintOnce(view, target);
    }
    // The first screen and each step's screen, each highlighted once.
    state.counters["highlighted_rows_per_screen"] = double(view.highlightedLineCount()) / double(state.iterations() + 1);
}
BENCHMARK_REPORTING_ERRORS(BM_BlameScrollScreen)->Unit(benchmark::kMillisecond);

} // namespace
