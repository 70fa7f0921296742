// The review pane's hot paths on one changed file of a pull request whose patch has 20,000 lines, with
// 1,000 review comments on it: rebuilding the rows and threads after new comments arrive (and painting the
// screen they show), and painting one scrolled frame. No git work stands behind them (the review comes
// from the hosting service), so the goal is one frame (16 ms) each.
#include "UI/Review/PRInlineReviewView.h"
#include "UI/Review/ReviewDiffCanvas.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int patchLineCount = 20000;
constexpr int commentCount = 1000;
const QString path = QStringLiteral("src/Generated/Engine.cpp");

// Hunks of 40 lines (context, a deletion and an addition in turn) until the patch holds 20,000 lines.
QString generatedPatch() {
    QString patch;
    int oldLine = 1, newLine = 1, written = 0;
    while (written < patchLineCount) {
        patch += QStringLiteral("@@ -%1,30 +%2,30 @@ void Engine::step%3()\n").arg(oldLine).arg(newLine).arg(written);
        for (int i = 0; i < 40 && written < patchLineCount; ++i, ++written) {
            const QString code = QStringLiteral("    const int value%1 = compute(\"item\", %1); // keep the order").arg(written);
            switch (i % 4) {
            case 1: patch += u'-' + code + u'\n'; ++oldLine; break;
            case 2: patch += u'+' + code + QStringLiteral(" + 1\n"); ++newLine; break;
            default: patch += u' ' + code + u'\n'; ++oldLine; ++newLine; break;
            }
        }
    }
    return patch;
}

// Comments on every tenth new-side line, a few of them long enough to wrap, two to a thread at times.
QList<PRReviewComment> generatedComments(int count, int firstID) {
    QList<PRReviewComment> comments;
    for (int i = 0; i < count; ++i) {
        comments.append(PRReviewComment{
            .id = QString::number(firstID + i), .path = path, .line = 1 + (i % (patchLineCount / 20)) * 10, .side = "RIGHT",
            .authorLogin = "reviewer" + QString::number(i % 7),
            .body = i % 5 ? QStringLiteral("Could this use the cached value instead?")
                          : QStringLiteral("This loop reads the table on every step; moving the lookup out of the loop "
                                           "would keep the frame time flat as the engine grows.")});
    }
    return comments;
}

struct ReviewFixture {
    PRInlineReviewView pane{PRInlineReviewView::Callbacks{}};
    QImage frame{1100, 800, QImage::Format_ARGB32_Premultiplied};

    ReviewFixture() {
        pane.resize(1100, 800);
        pane.setFiles({PRChangedFile{.filename = path, .status = "modified", .additions = patchLineCount / 4,
                                     .deletions = patchLineCount / 4, .patch = generatedPatch()}});
        pane.setComments(generatedComments(commentCount, 1));
        pane.show();
        paint();
    }
    void paint() {
        QPainter painter(&frame);
        pane.diffCanvas()->viewport()->render(&painter);
    }
};

void BM_ReviewRebuildAfterNewComments(benchmark::State& state) {
    ReviewFixture fixture;
    const QList<PRReviewComment> before = generatedComments(commentCount, 1);
    QList<PRReviewComment> after = before;
    after.append(generatedComments(3, commentCount + 1));
    bool grown = false;
    for (auto _ : state) {
        grown = !grown;
        fixture.pane.setComments(grown ? after : before);
        fixture.paint();
    }
    state.counters["rows_height"] = fixture.pane.diffCanvas()->contentHeight();
}
BENCHMARK_REPORTING_ERRORS(BM_ReviewRebuildAfterNewComments)->Unit(benchmark::kMillisecond);

void BM_ReviewPaintScrolledFrame(benchmark::State& state) {
    ReviewFixture fixture;
    QScrollBar* bar = fixture.pane.diffCanvas()->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        fixture.paint();
    }
}
BENCHMARK_REPORTING_ERRORS(BM_ReviewPaintScrolledFrame)->Unit(benchmark::kMillisecond);

}  // namespace
