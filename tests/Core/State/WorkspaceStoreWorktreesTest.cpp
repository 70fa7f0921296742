/*
 * Drives the store's worktree operations against real git repositories in temporary folders. The
 * fixture prepares one repository with a commit, files it under a library folder and opens it in a
 * tab; the tests then change worktrees through the store, or behind its back with git, and compare
 * rows, toasts and the busy flag. The store's list is a snapshot of one repository, so it has to
 * be reloaded after outside changes and can belong to a repository that is no longer active.
 * Operations are asynchronous, so each result is awaited through a future, a toast or polling.
 */
#include "StoreActionTestSupport.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

class WorkspaceStoreWorktrees : public StoreActionTest {
protected:
    void SetUp() override {
        repo.commitFile("a.txt", "one\n", "one");
        StoreActionTest::SetUp();
        // The repository's folder ID and the folder list set below come from the same `folder`
        // object, so the IDs match; the test that opens a worktree relies on this to find the new
        // item filed beside its parent.
        store->mutateRepositories([&](QList<RepositoryItem>& repositories) {
            repositories.first().logicalFolderID = folder.id;
        });
        store->setLogicalFolders({folder});
        store->setOpenTabRepositoryIDs({repositoryID});
        refreshAndWait(*store);
    }

    // Builds a path only and creates nothing, so git makes the directory itself when a worktree is
    // added there.
    QString newFolder(const QString& name) const { return QDir(trees.path()).filePath(name); }

    void reloadWorktrees() { awaitFuture(store->refreshWorktrees()); }

    LogicalFolder folder{.name = "Clients"};
    QTemporaryDir trees;
};

}  // namespace

TEST_F(WorkspaceStoreWorktrees, OpeningTheManagerPresentsItAndLoadsTheList) {
    store->openWorktreesManager();
    EXPECT_TRUE(store->isWorktreesSheetPresented());
    // Opening the manager hands back no future here, so the test polls until the load has
    // delivered its single row, the main worktree.
    ASSERT_TRUE(waitFor([&] { return store->worktrees().size() == 1; }));
    EXPECT_TRUE(store->worktrees().first().isMain);
    EXPECT_TRUE(store->worktreesBelongToActiveRepository());
    EXPECT_FALSE(store->canRemoveWorktree(store->worktrees().first()));
}

TEST_F(WorkspaceStoreWorktrees, AddingHoldsTheBusyFlagAndReportsTheBranch) {
    QSignalSpy busy(store.get(), &WorkspaceStore::isRunningGitOperationChanged);
    const ToastMessage created = toastAfter(
        [&] { store->addWorktree(newFolder("pay"), "feature/payments", true, QStringLiteral("main"), false); });
    expectSuccess(created, "Created worktree for feature/payments", "square.split.2x1");
    // The toast may arrive before the flag falls, so the flag is waited for rather than read
    // straight away.
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    // One change for raising the flag and one for lowering it; further toggles would also be
    // accepted.
    EXPECT_GE(busy.count(), 2);
    EXPECT_EQ(store->worktrees().size(), 2);
    EXPECT_EQ(store->activeRepositoryID(), repositoryID) << "the library and the tab stay as they were";
    EXPECT_EQ(store->repositories().size(), 1);
    const RepositoryItem repository = active();
    EXPECT_TRUE(std::any_of(repository.branches.cbegin(), repository.branches.cend(),
                            [](const Branch& branch) { return branch.name == "feature/payments"; }))
        << "the new branch shows at once";

    // A refusal by git is an error toast; the flag falls and the list stays.
    const ToastMessage refused =
        toastAfter([&] { store->addWorktree(newFolder("again"), "feature/payments", true, std::nullopt, false); });
    // The folder is new, but the branch already exists from the first call, and git will not
    // create it a second time.
    expectFailure(refused);
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(store->worktrees().size(), 2);
}

TEST_F(WorkspaceStoreWorktrees, AddingWithOpenPutsTheWorktreeIntoTheSameLibraryFolderAndOpensIt) {
    awaitFuture(store->addWorktree(newFolder("opened"), "opened", true, std::nullopt, true));
    EXPECT_FALSE(store->isRunningGitOperation());
    ASSERT_EQ(store->repositories().size(), 2);
    // The opened worktree is expected at the front of the library, ahead of the repository it came
    // from.
    const RepositoryItem added = store->repositories().first();
    EXPECT_EQ(added.logicalFolderID, folder.id);
    EXPECT_EQ(store->activeRepositoryID(), added.id);
    // The list is read again for the repository active now, so its rows are its own.
    EXPECT_TRUE(store->worktreesBelongToActiveRepository());
    EXPECT_EQ(store->worktrees().size(), 2);
    for (const WorktreeItem& worktree : store->worktrees())
        EXPECT_FALSE(store->canRemoveWorktree(worktree)) << "main, or open in a tab: " << worktree.path.toStdString();
}

TEST_F(WorkspaceStoreWorktrees, RemovingAndPruningReloadAndSayWhatTheyDid) {
    // These three worktrees are made by git directly, so the store knows nothing of them until the
    // reload.
    repo.git({"worktree", "add", "-b", "gone", newFolder("gone")});
    repo.git({"worktree", "add", "-b", "dirty", newFolder("dirty")});
    repo.git({"worktree", "add", "-b", "kept", newFolder("kept")});
    reloadWorktrees();
    ASSERT_EQ(store->worktrees().size(), 4);
    // Row 0 is the main worktree and the others follow as gone, dirty, kept, so these indexes
    // depend on the order of the additions above.
    const WorktreeItem dirty = store->worktrees()[2];
    const WorktreeItem kept = store->worktrees()[3];
    // Overwriting a tracked file makes this worktree dirty, and git refuses to remove a dirty
    // worktree without force. The file is closed first so that the edit is on disk.
    QFile edit(QDir(dirty.path).filePath("a.txt"));
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.write("edited\n");
    edit.close();

    expectFailure(toastAfter([&] { store->removeWorktree(dirty, false); }));
    EXPECT_EQ(store->worktrees().size(), 4);
    expectSuccess(toastAfter([&] { store->removeWorktree(kept, false); }), "Removed worktree kept", "trash");
    EXPECT_EQ(store->worktrees().size(), 3);

    // Deleting the directory by hand leaves git's record of it behind. Pruning clears that record,
    // which takes the list from three rows to two: main and dirty.
    ASSERT_TRUE(QDir(newFolder("gone")).removeRecursively());
    expectSuccess(toastAfter([&] { store->pruneWorktrees(); }), "Pruned stale worktree metadata", "sparkles");
    EXPECT_EQ(store->worktrees().size(), 2);
}

TEST_F(WorkspaceStoreWorktrees, RowsOfAnotherRepositoryAreNeitherShownNorActedOn) {
    repo.git({"worktree", "add", "-b", "side", newFolder("side")});
    reloadWorktrees();
    ASSERT_EQ(store->worktrees().size(), 2);
    // A copy, so the row can still be passed to the store after the active repository has changed.
    const WorktreeItem side = store->worktrees()[1];

    TempRepo other;
    other.commitAllowEmpty("other");
    const RepositoryItem otherItem = itemFor(other, "other");
    store->mutateRepositories([&](QList<RepositoryItem>& repositories) { repositories.append(otherItem); });
    // A load started for the first repository ends after the second became active: dropped.
    auto late = store->refreshWorktrees();
    // The switch has to come before the wait; otherwise the load could finish while its own
    // repository is still active and nothing would be dropped.
    store->setActiveRepositoryID(otherItem.id);
    awaitFuture(late);
    EXPECT_FALSE(store->worktreesBelongToActiveRepository());
    EXPECT_TRUE(showsNoToast([&] { awaitFuture(store->removeWorktree(side, false)); }));
    EXPECT_TRUE(QFileInfo::exists(side.path));

    reloadWorktrees();
    EXPECT_TRUE(store->worktreesBelongToActiveRepository());
    ASSERT_EQ(store->worktrees().size(), 1);
    EXPECT_EQ(store->worktrees().first().branch, "main");
}

using WorkspaceStoreWorktreesWithoutRepository = StoreTest;

TEST_F(WorkspaceStoreWorktreesWithoutRepository, TheManagerOpensOnAnEmptyListAndNothingRuns) {
    WorkspaceStore store;
    // A leftover row is planted so that the empty list below proves that opening the manager
    // clears it.
    store.setWorktrees({WorktreeItem{.path = "/elsewhere", .isMain = true}});
    store.openWorktreesManager();
    EXPECT_TRUE(store.isWorktreesSheetPresented());
    EXPECT_TRUE(store.worktrees().isEmpty());
    // With no repository the call must still return a future that finishes, or this wait would not
    // end normally.
    awaitFuture(store.addWorktree("/tmp/x", "x", true, std::nullopt, false));
    EXPECT_FALSE(store.isRunningGitOperation());
    EXPECT_FALSE(store.toast().has_value());
}
