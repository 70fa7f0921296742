// The history column's costs on the 120,000-commit history of HistoryParseBench.cpp, each against git's own
// time in the same run:
//   - building the list model from the parsed commits, against the full `git log` of that history
//     ("percent_of_git"; the goal is under 5);
//   - painting one screen of 40 rows offscreen, at the top and in the middle of the history (goal: 8 ms);
//   - opening the repository in the main window until the first screen of rows is painted, against the
//     bare `git log -n 250` with the same arguments ("ratio_to_git"; the goal is at most 1.2), on that
//     history (0) and on a repository shaped like a real project (1: RealShapedRepository.h).
// The views run on the offscreen platform, in a test-mode data folder, so no workspace file of the user's
// is read or written.

#include "HistoryBenchRepository.h"
#include "RealShapedRepository.h"
#include "BenchWorkspace.h"

#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/History/CommitListModel.h"
#include "UI/History/CommitListView.h"
#include "UI/MainWindow/MainWindow.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>

#include <cstdlib>

namespace {

constexpr int screenRows = 40;

// A working tree on the bare history, detached at main, for the loads that read a working copy.
QString worktreePath() {
    const QString path = HistoryBenchRepository::path() + "-worktree";
    if (!QDir(path).exists()) {
        GitCLIExecutor(GitCLIExecutor::resolveGitPath())
            .run({"-C", HistoryBenchRepository::path(), "worktree", "add", "--detach", "--quiet", path, "main"});
    }
    return path;
}

QStringList historyArguments(int limit) {
    return QStringList{"log"} + GitLogArguments::history() +
           QStringList{"--topo-order", "-n", QString::number(limit), "--exclude=refs/stash", "--all", "--"};
}

// Git's time for one history read of `folder` (output read to its end), in seconds.
double gitLogSeconds(int limit, const QString& folder) {
    const GitCLIExecutor git(GitCLIExecutor::resolveGitPath());
    QElapsedTimer timer;
    timer.start();
    git.run(historyArguments(limit), folder);
    return double(timer.nsecsElapsed()) / 1e9;
}

// The whole history parsed once, and git's time to print it.
struct ParsedHistory {
    QList<Commit> commits;
    double gitSeconds = 0;
};

const ParsedHistory& parsedHistory() {
    static const ParsedHistory history = [] {
        ParsedHistory loaded;
        const GitCLIExecutor git(GitCLIExecutor::resolveGitPath());
        QElapsedTimer timer;
        timer.start();
        const GitCLIResult result = git.run(historyArguments(1000000), worktreePath());
        loaded.gitSeconds = double(timer.nsecsElapsed()) / 1e9;
        loaded.commits = GitParsers::parseCommitLog(result.stdout);
        return loaded;
    }();
    return history;
}

bool prepare(benchmark::State& state) {
    if (!HistoryBenchRepository::ensure()) {
        state.SkipWithError("cannot build the benchmark repository with git fast-import");
        return false;
    }
    return true;
}

// A store whose active repository holds the whole parsed history, shown in the history column.
std::unique_ptr<WorkspaceStore> storeWithHistory() {
    forgetSavedWorkspace();
    auto store = std::make_unique<WorkspaceStore>();
    RepositoryItem item{.name = "history", .localPath = worktreePath()};
    item.commits = parsedHistory().commits;
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);
    store->setSidebarSelection(RepoSidebarDestination::historyAll());
    return store;
}

void BM_BuildHistoryListModel(benchmark::State& state) {
    if (!prepare(state)) return;
    const auto store = storeWithHistory();
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CommitListModel model(*store);
        benchmark::DoNotOptimize(model.totalLanes());
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    const double perBuild = seconds / double(state.iterations());
    state.counters["commits"] = double(parsedHistory().commits.size());
    state.counters["git_log_ms"] = 1000 * parsedHistory().gitSeconds;
    state.counters["percent_of_git"] = 100 * perBuild / parsedHistory().gitSeconds;
}
BENCHMARK_REPORTING_ERRORS(BM_BuildHistoryListModel)->Unit(benchmark::kMillisecond);

// One screen of rows painted into an image, the list scrolled to the top (0) or the middle (1).
void BM_PaintHistoryScreen(benchmark::State& state) {
    if (!prepare(state)) return;
    const auto store = storeWithHistory();
    CommitListView view(*store, "All Commits");
    auto* list = view.findChild<QListView*>("commitList");
    view.resize(420, 40 + screenRows * 56);
    view.show();
    QCoreApplication::processEvents();
    if (state.range(0) == 1) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
    }
    QImage image(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        list->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    const int first = list->indexAt({10, 0}).row();
    const int last = list->indexAt({10, list->viewport()->height() - 1}).row();
    state.counters["rows_on_screen"] = double(last - first + 1);
}
BENCHMARK_REPORTING_ERRORS(BM_PaintHistoryScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the repository in the main window until the first screen of history rows is painted: the
// generated history (0) or the real-shaped repository (1).
void BM_OpenRepositoryToFirstRows(benchmark::State& state) {
    if (!prepare(state)) return;
    const bool realShaped = state.range(0) == 1;
    if (realShaped && !RealShapedRepository::ensure()) {
        state.SkipWithError("cannot build the real-shaped repository with git fast-import");
        return;
    }
    const QString folder = realShaped ? RealShapedRepository::path() : worktreePath();
    double gitSeconds = 0;
    double ourSeconds = 0;
    for (auto _ : state) {
        gitSeconds += gitLogSeconds(250, folder);
        forgetSavedWorkspace();
        WorkspaceStore store;
        const RepositoryItem item{.name = "history", .localPath = folder};
        store.setRepositories({item});
        MainWindow window(store);
        window.show();
        QElapsedTimer timer;
        timer.start();
        store.openRepository(item.id);
        store.setSidebarSelection(RepoSidebarDestination::historyAll());
        auto* view = window.findChild<CommitListView*>();
        while (!view || view->model().rowCount() == 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            view = window.findChild<CommitListView*>();
        }
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        view->render(&image);
        ourSeconds += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        store.shutdownCleanly();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["open_ms"] = 1000 * ourSeconds / iterations;
    state.counters["git_log_250_ms"] = 1000 * gitSeconds / iterations;
    state.counters["ratio_to_git"] = ourSeconds / gitSeconds;
}
BENCHMARK_REPORTING_ERRORS(BM_OpenRepositoryToFirstRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
