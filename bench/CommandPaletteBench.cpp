// The command palette over a library of 5,000 repositories in 25 folders and an open repository with 5,000
// local branches (and 1,000 remote-tracking ones, which the palette leaves out): 10,000 entries beside the
// fixed actions. The entries are built once as the palette opens; every keystroke narrows them by the query,
// resets the list's model and scrolls the highlight into view, as typing "feature/4" and deleting it again
// does. There is no git work behind it, so the goal is a quarter of a frame: 4 ms per keystroke.

#include "Core/State/WorkspaceStore.h"
#include "UI/CommandPalette/QuickActionModal.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QListView>

namespace {

constexpr int kRepositories = 5000;
constexpr int kFolders = 25;
constexpr int kLocalBranches = 5000;
constexpr int kRemoteBranches = 1000;

void fillLibrary(WorkspaceStore& store) {
    QList<LogicalFolder> folders;
    for (int i = 0; i < kFolders; ++i)
        folders.append(LogicalFolder{.name = QStringLiteral("Team %1").arg(i), .symbolName = "folder.fill"});
    store.setLogicalFolders(folders);

    QList<RepositoryItem> repositories;
    for (int i = 0; i < kRepositories; ++i) {
        repositories.append(RepositoryItem{.name = QStringLiteral("service-%1").arg(i),
                                           .localPath = QStringLiteral("~/Developer/team-%1/service-%2").arg(i % kFolders).arg(i),
                                           .remoteURL = QStringLiteral("git@github.com:kelvo/service-%1.git").arg(i),
                                           .logicalFolderID = i % 7 == 0 ? std::nullopt : std::optional(folders[i % kFolders].id),
                                           .currentBranch = QStringLiteral("main")});
    }
    RepositoryItem& open = repositories.first();
    open.branches.append(Branch{.name = "main", .isCurrent = true, .lastCommitShortSHA = "9f3c2a1"});
    for (int i = 1; i < kLocalBranches; ++i)
        open.branches.append(Branch{.name = QStringLiteral("feature/topic-%1").arg(i), .lastCommitShortSHA = "51be0d7"});
    for (int i = 0; i < kRemoteBranches; ++i)
        open.branches.append(Branch{.name = QStringLiteral("feature/topic-%1").arg(i), .isRemote = true});
    store.setRepositories(repositories);
    store.setActiveRepositoryID(open.id);
}

void BM_PaletteKeystroke(benchmark::State& state) {
    WorkspaceStore store;
    fillLibrary(store);
    QuickActionModal palette(store);
    palette.show();
    auto* field = palette.findChild<QLineEdit*>("quickActionSearchField");
    const QAbstractItemModel* rows = palette.findChild<QListView*>("quickActionList")->model();
    const QStringList keystrokes{"f",         "fe",       "fea",     "feat",   "featu", "featur", "feature",
                                 "feature/", "feature/4", "feature/", "feature", "featur", "featu", "feat",
                                 "fea",      "fe",        "f",        ""};
    qsizetype next = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        field->setText(keystrokes[next]);
        next = (next + 1) % keystrokes.size();
        shown += rows->rowCount();
    }
    state.counters["entries"] = double(kRepositories + kLocalBranches);
    state.counters["rows_shown_per_keystroke"] =
        benchmark::Counter(double(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK_REPORTING_ERRORS(BM_PaletteKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
