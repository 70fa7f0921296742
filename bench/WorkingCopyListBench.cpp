// The working-copy list of a repository with 50,000 changed files (an unignored dependency folder), next
// to `git status` of the same tree. Each step a person waits for must fit in one frame (16 ms): rebuilding
// both lists after a refresh (every record has a new id), one keystroke in the filter, and switching to the
// folder layout. Each step is timed as the list shows it: the rows built, the model reset, the view laid
// out and its visible rows painted.
// BM_OpenWorkingCopyOfManyFiles opens a repository of 50,000 modified files in the main window, as the
// preview rows are measured (PreviewMeasurement.h), and reports the main thread's longest wait: at most
// 50 ms.
//
// The repositories are made once in /tmp (delete a folder to make it anew).
#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/MainWindow/MainWindow.h"
#include "UI/WorkingCopy/WorkingCopyListModel.h"
#include "UI/WorkingCopy/WorkingCopyListView.h"
#include "UI/WorkingCopy/WorkingCopyRowDelegate.h"

#include "BenchWorkspace.h"
#include "PreviewMeasurement.h"
#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPixmap>

#include <memory>
#include <stdexcept>

namespace {

const QString kRepositoryFolder = QStringLiteral("/tmp/kelvo-bench-working-copy-v1");
constexpr int kChangedFiles = 50000;

GitCLIExecutor systemGit() { return GitCLIExecutor(GitCLIExecutor::resolveGitPath()); }

const QStringList kStatusArguments{"status", "--porcelain=v2", "--branch", "-z", "-uall"};

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A committed project whose dependency folder was installed but never ignored: 50,000 untracked files in
// 1,000 packages.
const QString& repository() {
    static const QString folder = [] {
        if (QFileInfo::exists(kRepositoryFolder + QStringLiteral("/.git/HEAD"))) return kRepositoryFolder;
        QDir(kRepositoryFolder).removeRecursively();
        QDir().mkpath(kRepositoryFolder);
        const GitCLIExecutor git = systemGit();
        git.run({"init", "-q", "-b", "main"}, kRepositoryFolder);
        writeFile(kRepositoryFolder + QStringLiteral("/package.json"), "{}\n");
        git.run({"add", "package.json"}, kRepositoryFolder);
        git.run({"-c", "user.name=Bench", "-c", "user.email=bench@kelvo.test", "commit", "-q", "-m", "start"},
                kRepositoryFolder);
        for (int index = 0; index < kChangedFiles; ++index) {
            writeFile(QStringLiteral("%1/node_modules/package%2/lib/file%3.js")
                          .arg(kRepositoryFolder)
                          .arg(index / 50, 4, 10, QChar('0'))
                          .arg(index % 50, 2, 10, QChar('0')),
                      "module.exports = 1;\n");
        }
        return kRepositoryFolder;
    }();
    return folder;
}

QList<FileChange> readChangedFiles() {
    const GitCLIResult status = systemGit().run(kStatusArguments, repository());
    return GitParsers::parseStatusPorcelainV2(status.stdout).files;
}

// The list as the working copy shows it, offscreen, at the column's ideal size.
struct ListFixture {
    ListFixture() {
        view.setModel(&model);
        view.setItemDelegate(new WorkingCopyRowDelegate(model, [] { return std::optional<QUuid>(); }, &view));
        view.setUniformItemSizes(false);
        view.setLayoutMode(QListView::Batched);
        view.setBatchSize(500);
        view.resize(345, 800);
        view.show();
    }

    // The step as a person sees it: the model takes the content, the view lays out its first batch and
    // paints what is visible.
    void show(const QList<FileChange>& files, const QString& query, WorkingCopyListMode mode) {
        model.setContent(files, query, mode, true, true);
        view.doItemsLayout();
        view.viewport()->render(&frame);
    }

    WorkingCopyListModel model;
    QListView view;
    QPixmap frame{345, 800};
};

void BM_GitStatus(benchmark::State& state) {
    const QString folder = repository();
    const GitCLIExecutor git = systemGit();
    for (auto _ : state) benchmark::DoNotOptimize(git.run(kStatusArguments, folder));
}
BENCHMARK_REPORTING_ERRORS(BM_GitStatus)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildBothListsAfterRefresh(benchmark::State& state) {
    const QList<FileChange> files = readChangedFiles();
    ListFixture list;
    // A refresh gives every record a new id, so each round shows a list the model has not seen.
    QList<FileChange> refreshed[2] = {files, files};
    for (FileChange& file : refreshed[1]) file.id = QUuid::createUuid();
    int round = 0;
    for (auto _ : state) list.show(refreshed[round++ % 2], {}, WorkingCopyListMode::flat);
    state.counters["files"] = double(files.size());
}
BENCHMARK_REPORTING_ERRORS(BM_RebuildBothListsAfterRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterKeystroke(benchmark::State& state) {
    const QList<FileChange> files = readChangedFiles();
    ListFixture list;
    list.show(files, QStringLiteral("package00"), WorkingCopyListMode::flat);
    // One more letter typed, then taken back: each round filters all 50,000 paths again.
    const QString queries[2] = {QStringLiteral("package001"), QStringLiteral("package00")};
    int round = 0;
    for (auto _ : state) list.show(files, queries[round++ % 2], WorkingCopyListMode::flat);
}
BENCHMARK_REPORTING_ERRORS(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchToTreeLayout(benchmark::State& state) {
    const QList<FileChange> files = readChangedFiles();
    ListFixture list;
    for (auto _ : state) {
        state.PauseTiming();
        list.show(files, {}, WorkingCopyListMode::flat);
        state.ResumeTiming();
        list.show(files, {}, WorkingCopyListMode::tree);
    }
}
BENCHMARK_REPORTING_ERRORS(BM_SwitchToTreeLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

// A committed project of 50,000 files in 1,000 folders, every one of them changed in the working tree.
QString modifiedRepository() {
    return keptRepository(QStringLiteral("/tmp/kelvo-bench-working-copy-modified-v1"), [](const GitCLIExecutor& git) {
        const QString folder = QStringLiteral("/tmp/kelvo-bench-working-copy-modified-v1");
        const auto pathOf = [&](int index) {
            return QStringLiteral("%1/src/folder%2/file%3.txt")
                .arg(folder)
                .arg(index / 50, 4, 10, QChar('0'))
                .arg(index % 50, 2, 10, QChar('0'));
        };
        for (int index = 0; index < kChangedFiles; ++index) writeFile(pathOf(index), "a line\n");
        git.run({"add", "-A"}, folder);
        git.run({"-c", "user.name=Bench", "-c", "user.email=bench@kelvo.test", "commit", "-q", "-m", "start"}, folder);
        for (int index = 0; index < kChangedFiles; ++index) writeFile(pathOf(index), "a line\nand another\n");
    });
}

void BM_OpenWorkingCopyOfManyFiles(benchmark::State& state) {
    const QString path = modifiedRepository();
    forgetSavedWorkspace();
    WorkspaceStore store;
    const RepositoryItem item{.name = "many", .localPath = path};
    store.setRepositories({item});
    store.setActiveRepositoryID(item.id);
    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    auto loaded = store.refreshActiveRepository(true);
    while (!loaded.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto repository = store.activeRepository();
    if (!repository || repository->workingCopyFiles.size() != kChangedFiles) {
        state.SkipWithError("the working copy was not read");
        return;
    }
    store.closeTab(item.id);
    MainWindow window(store);
    window.resize(1280, 800);
    // Done when the library shows after closing, and after opening when the list shows the files of a new
    // load (a load gives every record a new id) and the selected file's diff is read.
    QUuid firstFileBefore;
    const auto shown = [&] {
        const auto active = store.activeRepository();
        if (!active) return true;
        const auto* list = window.findChild<WorkingCopyListView*>();
        const auto* model = list ? static_cast<const WorkingCopyListModel*>(list->model()) : nullptr;
        const auto selected = store.selectedWorkingCopyFile();
        return model && model->files().size() == kChangedFiles && model->files().first().id != firstFileBefore &&
               model->files() == active->workingCopyFiles && selected && !store.isLoadingDiff(selected->id);
    };
    PreviewMeasurement::measure(
        state, window, [&] { store.closeTab(item.id); },
        [&] {
            firstFileBefore = store.repositories().first().workingCopyFiles.first().id;
            store.openRepository(item.id);
            store.setSidebarSelection(RepoSidebarDestination::workingCopy());
        },
        shown);
    state.counters["files"] = double(kChangedFiles);
    store.shutdownCleanly();
}
BENCHMARK_REPORTING_ERRORS(BM_OpenWorkingCopyOfManyFiles)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
