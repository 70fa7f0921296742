// Commit messages and ref names of any length, as the real views show them. Each row is measured as the
// preview rows are (PreviewMeasurement.h): wall time until the view shows it, the resident memory it grew
// by and the main thread's longest wait. The goal for every row: at most 1 s and 200 MB, and no wait of
// the main thread over 50 ms. Git's work (reading the repository) is done before the timed step.
//   - BM_SelectCommitWithLongMessage: the commit detail pane shows a commit whose message is one line of
//     10 MB (0) or a subject and 250,000 body lines (1), selected as a click in the history selects it;
//   - BM_OpenRepositoryWithLongBranchName: the main window opens a repository with a branch of a name of
//     10,000 or 100,000 characters (the argument; 10 for comparison) on its newest commit, until its
//     history rows show (the name on the commit's row and in the commit detail, and in the sidebar).
#include "BenchGit.h"
#include "BenchWorkspace.h"
#include "PreviewMeasurement.h"
#include "ReportingErrors.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/History/CommitDetailView.h"
#include "UI/History/CommitListModel.h"
#include "UI/History/CommitListView.h"
#include "UI/MainWindow/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

using PreviewMeasurement::measure;

constexpr qsizetype messageBytes = 10 * 1024 * 1024;
constexpr int bodyLines = 250'000;

// A repository of a short root commit and, above it, a commit with `message`.
QString repositoryWithMessage(QTemporaryDir& folder, const QByteArray& message) {
    const QString path = folder.path();
    runGit(path, {"init", "--quiet", "--initial-branch=main"});
    runGit(path, {"commit", "--quiet", "--allow-empty", "-m", "Start"});
    QFile file(folder.filePath("message.txt"));
    if (file.open(QIODevice::WriteOnly)) file.write(message);
    file.close();
    runGit(path, {"commit", "--quiet", "--allow-empty", "--cleanup=verbatim", "-F", file.fileName()});
    return path;
}

QByteArray longMessage(bool oneLine) {
    if (oneLine) return QByteArray("generated ").repeated(messageBytes / 10);
    QByteArray message = "A subject\n\n";
    for (int line = 0; line < bodyLines; ++line) message += "A body line of forty characters, or so.\n";
    return message;
}

// A store whose active repository is `path`, loaded and showing its whole history.
std::unique_ptr<WorkspaceStore> openedStore(const QString& path) {
    forgetSavedWorkspace();
    auto store = std::make_unique<WorkspaceStore>();
    const RepositoryItem item{.name = "long", .localPath = path};
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);
    store->setSidebarSelection(RepoSidebarDestination::historyAll());
    auto loaded = store->refreshActiveRepository(true);
    while (!loaded.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return store;
}

void BM_SelectCommitWithLongMessage(benchmark::State& state) {
    const bool oneLine = state.range(0) == 0;
    QTemporaryDir folder;
    const QString path = repositoryWithMessage(folder, longMessage(oneLine));
    const auto store = openedStore(path);
    const QList<Commit> commits = store->filteredCommits();
    if (commits.size() != 2) {
        state.SkipWithError("the repository was not read");
        return;
    }
    const Commit& longOne = commits[0];
    const Commit& shortOne = commits[1];
    CommitDetailView view(*store);
    view.resize(1000, 700);
    const auto* subject = view.findChild<LineLimitedLabel*>("commitSubject");
    // Done when the pane shows the commit selected, the short one after clearing and the long one after.
    const auto showsSelected = [&] {
        const auto selected = store->selectedCommit();
        return selected && subject && subject->fullText().size() == selected->subject.size();
    };
    measure(state, view, [&] { store->selectCommit(shortOne.id); }, [&] { store->selectCommit(longOne.id); }, showsSelected);
    state.counters["message_mb"] = double(longOne.subject.size() + longOne.body.size()) / (1024 * 1024);
}
BENCHMARK_REPORTING_ERRORS(BM_SelectCommitWithLongMessage)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A repository on one commit that a branch of a name of `length` characters points at too. A ref is a
// file, and no file path is that long, so the branch is written as a packed ref (git cannot check it out).
QString repositoryWithBranchName(QTemporaryDir& folder, qsizetype length) {
    const QString path = folder.path();
    runGit(path, {"init", "--quiet", "--initial-branch=main"});
    runGit(path, {"commit", "--quiet", "--allow-empty", "-m", "Start"});
    const QByteArray head = runGit(path, {"rev-parse", "HEAD"}).trimmed();
    const QByteArray name = "feature/" + QByteArray("long-").repeated(length / 5).left(length - 8);
    QFile packed(folder.filePath(".git/packed-refs"));
    if (packed.open(QIODevice::WriteOnly)) packed.write("# pack-refs with: peeled fully-peeled sorted \n" + head + " refs/heads/" + name + '\n');
    packed.close();
    return path;
}

void BM_OpenRepositoryWithLongBranchName(benchmark::State& state) {
    const qsizetype length = state.range(0);
    QTemporaryDir folder;
    const QString path = repositoryWithBranchName(folder, length);
    const auto store = openedStore(path);
    const auto repository = store->activeRepository();
    const bool hasLongBranch = repository && std::any_of(repository->branches.cbegin(), repository->branches.cend(),
                                                         [&](const Branch& branch) { return branch.name.size() == length; });
    if (!hasLongBranch) {
        state.SkipWithError("the branch was not read");
        return;
    }
    const QUuid id = repository->id;
    store->closeTab(id);
    MainWindow window(*store);
    window.resize(1280, 800);
    // Done when the library shows after closing, and the history rows after opening.
    const auto shown = [&] {
        if (!store->activeRepository()) return true;
        const auto* list = window.findChild<CommitListView*>();
        return list && list->model().rowCount() > 0;
    };
    measure(
        state, window, [&] { store->closeTab(id); },
        [&] {
            store->openRepository(id);
            store->setSidebarSelection(RepoSidebarDestination::historyAll());
        },
        shown);
    state.counters["name_characters"] = double(length);
    store->shutdownCleanly();
}
BENCHMARK_REPORTING_ERRORS(BM_OpenRepositoryWithLongBranchName)->Arg(10)->Arg(10'000)->Arg(100'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
