// The library screen over 2,000 repositories in 100 folders, grouped by folder: one search keystroke (the
// store's filter, the sort, the folder sections and the list model's reset, then one paint of the visible
// lines) and one change of sort order. Goal: each within one frame (16 ms). No git work stands behind these
// steps, so there is no git time to compare with.
#include "Core/State/WorkspaceStore.h"
#include "UI/Repositories/LibraryViewState.h"
#include "UI/Repositories/RepositoriesLibraryView.h"
#include "UI/Repositories/RepositorySortOrder.h"

#include "BenchWorkspace.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

namespace {

constexpr int kRepositories = 2000;
constexpr int kFolders = 100;

// The library loaded, without git: every repository has a branch, some have changes and a latest commit.
void fillLibrary(WorkspaceStore& store) {
    QList<LogicalFolder> folders;
    for (int index = 0; index < kFolders; ++index)
        folders.append(LogicalFolder{.name = QStringLiteral("Folder %1").arg(index), .symbolName = "folder.fill"});
    QList<RepositoryItem> repositories;
    for (int index = 0; index < kRepositories; ++index) {
        RepositoryItem repository{.name = QStringLiteral("repo-%1").arg(index * 7919 % kRepositories),
                                  .localPath = QStringLiteral("~/src/repo-%1").arg(index),
                                  .logicalFolderID = folders[index % kFolders].id,
                                  .isFavorite = index % 13 == 0,
                                  .currentBranch = "main",
                                  .lastActivity = QDateTime::currentDateTimeUtc().addSecs(-index * 60)};
        if (index % 5 == 0) repository.workingCopyFiles.append(FileChange{.path = "README.md"});
        repository.commits.append(Commit{.subject = QStringLiteral("Change number %1").arg(index)});
        repositories.append(repository);
    }
    store.setLogicalFolders(folders);
    store.setRepositories(repositories);
}

struct Screen {
    Screen() {
        fillLibrary(store);
        view.resize(1440, 900);
        view.show();
        QCoreApplication::processEvents();
    }
    void paint() { benchmark::DoNotOptimize(view.grab()); }

    // First: the store starts from an empty library, and the view needs the application object.
    bool forgotten = forgetSavedWorkspace();
    WorkspaceStore store;
    RepositoriesLibraryView view{store};
};

void BM_LibrarySearchKeystroke(benchmark::State& state) {
    Screen screen;
    const QStringList typed{"repo-1", "repo-12"};
    int step = 0;
    for (auto _ : state) {
        screen.store.setLibrarySearchQuery(typed[step++ % 2]);
        screen.paint();
    }
}
BENCHMARK_REPORTING_ERRORS(BM_LibrarySearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_LibrarySortOrderChange(benchmark::State& state) {
    Screen screen;
    const QStringList orders{rawValue(RepositorySortOrder::recentActivity), rawValue(RepositorySortOrder::nameAscending)};
    int step = 0;
    for (auto _ : state) {
        screen.view.viewState().setSortOrderText(orders[step++ % 2]);
        screen.paint();
    }
}
BENCHMARK_REPORTING_ERRORS(BM_LibrarySortOrderChange)->Unit(benchmark::kMillisecond);

}  // namespace
