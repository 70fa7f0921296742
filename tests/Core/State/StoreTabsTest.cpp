/*
 * Checks how repository tabs open and close: which one becomes active, what view state is reset
 * and what reaches the workspace file. Each test fills a library with records of empty folders,
 * calls openRepository and closeTab, and reads the outcome from the store or through
 * savedWorkspace. The fixture deletes the data folder before and after each test, so a workspace
 * file found in a test was written during it.
 */
#include "StoreTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using StoreTabs = StoreTest;

// Library records for folders that are there but are not repositories: the refresh each opening starts
// fails silently, so what the tests put into the records stays. A folder that is gone would be marked
// missing once a background read noticed, and a missing repository is never the next tab shown.
RepositoryItem unloadedItem(const QString& name, QList<FileChange> files = {}) {
    // One static folder serves all tests until the program ends, so record paths outlast the
    // stores. A repeated name gives the same path, and mkpath accepts a folder that already
    // exists.
    static const QTemporaryDir folders;
    const QString path = QDir(folders.path()).filePath(name);
    QDir().mkpath(path);
    return RepositoryItem{.name = name, .localPath = path, .workingCopyFiles = std::move(files)};
}

TEST_F(StoreTabs, OpeningMakesTheRepositoryActiveAndResetsItsViewState) {
    WorkspaceStore store;
    const RepositoryItem a = unloadedItem("a"), b = unloadedItem("b");
    store.setRepositories({a, b});

    // The missing file shows that neither setRepositories nor this rejected opening has written a
    // workspace by now.
    store.openRepository(QUuid::createUuid());
    EXPECT_FALSE(store.activeRepositoryID()) << "an unknown id changes nothing";
    EXPECT_FALSE(QFileInfo::exists(workspaceFilePath()));

    // b is opened before a, against the library's order, so the result b, a can only come from the
    // order of opening.
    store.openRepository(b.id);
    store.openRepository(a.id);
    EXPECT_EQ(store.openTabRepositoryIDs(), (QList<QUuid>{b.id, a.id})) << "new tabs go to the end";
    // While a is active, the values that opening b must reset are given something else. The scoped
    // commits are set but empty, so the later check tells a cleared optional from an empty list.
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    store.setScopedCommits(QList<Commit>{});
    store.setIsAmendEnabled(true);
    store.setCommitSubject("Draft");
    store.setPullRequests({GitHubPullRequest{.id = 1}});
    store.setSelectedPRID(1);
    store.setSelectedPRCheckRuns({GitHubCheckRun{}});
    store.setMergeRequests({GitLabMergeRequest{.id = 2}});

    store.openRepository(b.id);
    EXPECT_EQ(store.openTabRepositoryIDs(), (QList<QUuid>{b.id, a.id})) << "an open tab keeps its place";
    EXPECT_EQ(store.activeRepositoryID(), b.id);
    EXPECT_EQ(store.screenMode(), AppScreenMode::repositoryWorkspace);
    EXPECT_EQ(store.sidebarSelection(), RepoSidebarDestination::workingCopy());
    EXPECT_FALSE(store.scopedCommits());
    EXPECT_FALSE(store.isAmendEnabled());
    EXPECT_EQ(store.commitSubject(), "Draft") << "the message draft stays";
    EXPECT_TRUE(store.pullRequests().isEmpty()) << "the previous repository's pull requests";
    EXPECT_FALSE(store.selectedPRID());
    EXPECT_TRUE(store.selectedPRCheckRuns().isEmpty());
    EXPECT_TRUE(store.mergeRequests().isEmpty()) << "the previous repository's merge requests";
    EXPECT_EQ(savedWorkspace().activeRepositoryID, b.id) << "saved at once";
}

TEST_F(StoreTabs, ClosingTheActiveTabMovesToTheFirstRemainingOne) {
    WorkspaceStore store;
    const RepositoryItem a = unloadedItem("a"), b = unloadedItem("b"), c = unloadedItem("c");
    store.setRepositories({a, b, c});
    for (const RepositoryItem& item : {a, b, c}) store.openRepository(item.id);
    // Makes the middle tab active, so that after closing b the first remaining tab, a, differs
    // from its right neighbour, c.
    store.openRepository(b.id);

    store.closeTab(c.id);
    EXPECT_EQ(store.activeRepositoryID(), b.id) << "closing another tab keeps the active one";
    EXPECT_EQ(savedWorkspace().openTabIDs, (QList<QUuid>{a.id, b.id})) << "and only saves";
    // Restores the tabs a, b, c with b active: closing b leaves a, c and selects a, then closing a
    // leaves c.
    store.openRepository(c.id);
    store.openRepository(b.id);

    store.closeTab(b.id);
    EXPECT_EQ(store.activeRepositoryID(), a.id);
    store.closeTab(a.id);
    EXPECT_EQ(store.activeRepositoryID(), c.id);
    EXPECT_EQ(store.screenMode(), AppScreenMode::repositoryWorkspace);

    QSignalSpy watcher(&store, &WorkspaceStore::fsMonitorChanged);
    store.closeTab(c.id);
    EXPECT_TRUE(store.openTabRepositoryIDs().isEmpty());
    EXPECT_FALSE(store.activeRepositoryID());
    EXPECT_EQ(store.screenMode(), AppScreenMode::repositoriesLibrary);
    EXPECT_EQ(watcher.count(), 1);
    EXPECT_FALSE(savedWorkspace().activeRepositoryID);
    EXPECT_EQ(store.repositories().size(), 3) << "closing a tab leaves the library alone";
}

TEST_F(StoreTabs, OpeningSelectsTheFirstUnstagedFileElseTheFirstFile) {
    const FileChange stagedA{.path = "a", .isStaged = true}, stagedB{.path = "b", .isStaged = true},
                     unstagedC{.path = "c", .isStaged = false};
    struct Case {
        const char* what;
        QList<FileChange> files;
        std::optional<QUuid> expected;
    };
    // The unstaged file is second of three, so picking simply the first or the last file would
    // fail.
    for (const Case& c : {Case{"every file staged", {stagedA, stagedB}, stagedA.id},
                          Case{"one unstaged among staged", {stagedA, unstagedC, stagedB}, unstagedC.id},
                          Case{"no files", {}, std::nullopt}}) {
        WorkspaceStore store;
        const RepositoryItem item = unloadedItem("a", c.files);
        store.setRepositories({item});
        // A selection matching no file is planted first, so the case without files passes only if
        // opening clears it.
        store.setSelectedFileID(QUuid::createUuid());
        store.openRepository(item.id);
        EXPECT_EQ(store.selectedFileID(), c.expected) << c.what;
    }
}

} // namespace
