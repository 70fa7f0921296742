#include "StoreActionTestSupport.h"
#include "support/ConflictingBranches.h"

namespace {

// A merge of "other" into "main" stopped on a conflict in "shared.txt", as the store has loaded it.
class WorkspaceStoreOperationControl : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        makeConflictingBranches(repo);
        mainHead = repo.head();
        ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
        refreshAndWait(*store);
        ASSERT_EQ(store->activeOperationState(), RepositoryOperationState::merging);
    }

    QString mainHead;
};

TEST_F(WorkspaceStoreOperationControl, ContinueHoldsTheBusyFlagAndReportsGitsRefusal) {
    ToastMessage toast = toastAfter([&] {
        store->continueActiveGitOperation();
        EXPECT_TRUE(store->isRunningGitOperation());
    });
    expectFailure(toast);
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::merging);

    repo.writeFile("shared.txt", "resolved\n");
    repo.stage({"shared.txt"});
    refreshAndWait(*store);
    toast = toastAfter([&] { store->continueActiveGitOperation(); });
    expectSuccess(toast, "Continued merge in progress", "checkmark.circle.fill");
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal) << "reloaded before the toast";
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_EQ(repo.logSubjects().first(), "Merge branch 'other'");
}

TEST_F(WorkspaceStoreOperationControl, AbortReturnsToTheBranchAndNormalDoesNothing) {
    const ToastMessage toast = toastAfter([&] { store->abortActiveGitOperation(); });
    expectSuccess(toast, "Aborted merge in progress", "arrow.uturn.backward.circle");
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal);
    EXPECT_EQ(repo.head(), mainHead);

    EXPECT_TRUE(showsNoToast([&] {
        store->continueActiveGitOperation();
        store->abortActiveGitOperation();
        EXPECT_FALSE(store->isRunningGitOperation());
    }));
}

}  // namespace
