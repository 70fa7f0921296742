/*
 * Covers the resolver for a single conflicted file: opening it, loading its document in the
 * background, and saving the merged text. The store holds the shown path and the loaded document
 * apart, and the tests follow both: the path is set at once, the document comes later, and a good
 * save clears the two while a failed one keeps them. Tests that save wait for the document first,
 * so that there is a loaded state to clear or keep.
 */
#include "StoreActionTestSupport.h"
#include "support/ConflictingBranches.h"
#include "support/WaitFor.h"

#include <QDir>

namespace {

// A merge of "other" into "main" stopped on conflicts in "src/app/main.c" and "b.txt".
class WorkspaceStoreConflictResolution : public StoreActionTest {
protected:
    // The merge runs after the base set-up, behind the store's back, so the refresh is needed
    // before the store can know of the conflicts.
    void SetUp() override {
        StoreActionTest::SetUp();
        makeConflictingBranches(repo, {"src/app/main.c", "b.txt"});
        ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
        refreshAndWait(*store);
    }
};

TEST_F(WorkspaceStoreConflictResolution, OpensTheResolverAndLoadsItsDocument) {
    store->openConflictResolver("src/app/main.c");
    EXPECT_EQ(store->conflictResolverFilePath(), "src/app/main.c");
    // Checked before any waiting: the load must not hold up the caller, and the resolver has a
    // path but no document until it ends.
    EXPECT_FALSE(store->activeConflictDocument().has_value());
    ASSERT_TRUE(waitFor([&] { return store->activeConflictDocument().has_value(); }));
    EXPECT_EQ(store->activeConflictDocument()->path, "src/app/main.c");
    EXPECT_EQ(store->activeConflictDocument()->theirsStageText, "theirs\n");
}

TEST_F(WorkspaceStoreConflictResolution, DropsALoadForAPathNoLongerShown) {
    store->openConflictResolver("src/app/main.c");
    // Changes the shown path while the load for "main.c" is still under way. Its result no longer
    // fits the path and has to be dropped, or one file's text would appear under another's name.
    store->setConflictResolverFilePath(QStringLiteral("b.txt"));
    // The condition is never met, so this waits the full 500 ms to give a late result time to
    // arrive. The returned false is expected and ignored.
    waitFor([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_FALSE(store->activeConflictDocument().has_value());
}

TEST_F(WorkspaceStoreConflictResolution, SavesStagesClosesAndNamesTheFile) {
    store->openConflictResolver("src/app/main.c");
    ASSERT_TRUE(waitFor([&] { return store->activeConflictDocument().has_value(); }));
    QFuture<bool> saved;
    const ToastMessage toast = toastAfter([&] { saved = store->saveResolvedConflict("src/app/main.c", "merged\n", true); });
    // The toast shows the file name without its folders.
    expectSuccess(toast, "Resolved & staged main.c", "checkmark.shield.fill");
    EXPECT_TRUE(awaitFuture(saved));
    EXPECT_FALSE(store->conflictResolverFilePath().has_value());
    EXPECT_FALSE(store->activeConflictDocument().has_value());
    EXPECT_EQ(repo.showIndexFile("src/app/main.c"), "merged");
}

TEST_F(WorkspaceStoreConflictResolution, AFailedSaveKeepsTheResolverOpen) {
    store->openConflictResolver("src/app/main.c");
    ASSERT_TRUE(waitFor([&] { return store->activeConflictDocument().has_value(); }));
    // A folder where the file should be: the write fails.
    QDir(repo.path()).mkpath("src/app/main.c.dir");
    // The path saved here is not the one open in the resolver. The failure must show in both the
    // toast and the future, and leave "main.c" open with its document, so that no work is lost.
    QFuture<bool> saved;
    const ToastMessage toast =
        toastAfter([&] { saved = store->saveResolvedConflict("src/app/main.c.dir", "merged\n", true); });
    expectFailure(toast);
    EXPECT_FALSE(awaitFuture(saved));
    EXPECT_EQ(store->conflictResolverFilePath(), "src/app/main.c");
    EXPECT_TRUE(store->activeConflictDocument().has_value());
}

}  // namespace
