/*
 * Runs interactive rebases through the store on a real repository: a plan that completes, one that
 * stops on a conflict, one handed over with the wrong base, and one whose result arrives after a
 * switch to another repository. The fixture opens the planner and waits for its entries. A test
 * copies them, edits the copy and passes it back with the base's sha. The outcome is read from the
 * toast first, then from the planner, the selection and the repository.
 */
#include "StoreActionTestSupport.h"
#include "support/WaitFor.h"

#include <QTemporaryDir>

namespace {

// A base commit with "one" and "two" after it, the planner opened on the base.
class WorkspaceStoreInteractiveRebase : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        // The environment belongs to the whole process, so the old value is kept and put back
        // after the test.
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        repo.commitFile("shared.txt", "base\n", "base");
        base.sha = repo.head();
        base.subject = "base";
        repo.commitFile("shared.txt", "one\n", "one");
        repo.commitFile("shared.txt", "two\n", "two");
        refreshAndWait(*store);
        store->openInteractiveRebase(base);
        // The entries load in the background. Two are expected, "one" and "two", because the base
        // itself is not part of the plan.
        ASSERT_TRUE(waitFor([&] { return store->interactiveRebaseEntries().size() == 2; }));
    }
    void TearDown() override {
        // The base fixture is taken down while the variable still names the temporary folder. Only
        // then does the old value return.
        StoreActionTest::TearDown();
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    }

    QTemporaryDir runtime;
    QByteArray previousRuntime;
    Commit base;
};

TEST_F(WorkspaceStoreInteractiveRebase, RunsThePlanAndClosesThePlanner) {
    auto entries = store->interactiveRebaseEntries();
    // Entries run from oldest to newest, so index 1 is "two", the commit that ends up at the top
    // of the log.
    entries[1].action = InteractiveRebaseAction::reword;
    entries[1].customMessage = "two renamed";
    QFuture<void> run;
    const ToastMessage toast = toastAfter([&] {
        run = store->runInteractiveRebase(base.sha, entries);
        EXPECT_TRUE(store->isRunningGitOperation());
    });
    expectSuccess(toast, "Interactive rebase completed (2 commits)", "arrow.triangle.swap");
    // The toast is not the end of the run. Waiting for the future makes sure the planner and the
    // busy flag are checked in their final state.
    awaitFuture(run);
    EXPECT_FALSE(store->interactiveRebaseBaseCommit().has_value());
    EXPECT_TRUE(store->interactiveRebaseEntries().isEmpty());
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_EQ(repo.logSubjects().first(), "two renamed");
}

TEST_F(WorkspaceStoreInteractiveRebase, APauseOnConflictsSelectsTheWorkingCopy) {
    auto entries = store->interactiveRebaseEntries();
    // The file goes from "base" to "one" to "two". Replaying "two" first finds "base" where it
    // expects "one", so git stops at the first step.
    entries.swapItemsAt(0, 1);  // both change the same line
    // Starts away from the working copy, so the selection checked below can only come from the
    // pause.
    store->setSidebarSelection(RepoSidebarDestination::historyAll());
    const ToastMessage toast = toastAfter([&] { store->runInteractiveRebase(base.sha, entries); });
    EXPECT_EQ(toast.title, "Rebase paused on conflicts \u2014 resolve them in Working Copy and click Continue");
    EXPECT_TRUE(toast.isError);
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::workingCopy());
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::rebasing);
    // The planner closes although the rebase is unfinished: the plan is now in git's hands, and
    // the working copy is where it goes on.
    EXPECT_FALSE(store->interactiveRebaseBaseCommit().has_value());
}

TEST_F(WorkspaceStoreInteractiveRebase, NeverRunsAPlanLoadedForAnotherBase) {
    const QString head = repo.head();
    const auto entries = store->interactiveRebaseEntries();
    // HEAD is the commit "two", while the entries were loaded for the commit "base". The pair is
    // refused before git rewrites anything, so HEAD keeps its sha.
    const ToastMessage toast = toastAfter([&] { store->runInteractiveRebase(repo.head(), entries); });
    expectFailure(toast);
    EXPECT_EQ(repo.head(), head);
    EXPECT_FALSE(store->isRunningGitOperation());
}

}  // namespace

TEST_F(WorkspaceStoreInteractiveRebase, AStopOnConflictsAfterASwitchIsToldAsSuchAndLeavesTheOtherPlannerOpen) {
    TempRepo other;
    other.commitFile("other.txt", "base\n", "other base");
    const Commit otherBase{.sha = other.head(), .subject = "other base"};
    other.commitFile("other.txt", "next\n", "other next");
    const RepositoryItem otherItem = itemFor(other, "other");
    // The store opens a repository by id, so the item has to be in its list before the switch.
    store->mutateRepositories([&](QList<RepositoryItem>& items) { items.append(otherItem); });
    auto entries = store->interactiveRebaseEntries();
    entries.swapItemsAt(0, 1);  // both change the same line

    const ToastMessage toast = toastAfter([&] {
        store->runInteractiveRebase(base.sha, entries);
        // The person opens the other repository, and a planner there, while the rebase runs.
        store->openRepository(otherItem.id);
        // Asked for right after the start, so the rebase's result is handled while a different
        // repository is active.
        store->openInteractiveRebase(otherBase);
    });

    EXPECT_EQ(toast.title, "Rebase paused on conflicts \u2014 resolve them in Working Copy and click Continue");
    EXPECT_TRUE(toast.isError);
    // Git keeps the state of a stopped rebase in this folder, so its presence shows which
    // repository was really paused.
    EXPECT_TRUE(QFileInfo::exists(repo.filePath(".git/rebase-merge"))) << "git stopped in the first repository";
    ASSERT_TRUE(store->interactiveRebaseBaseCommit().has_value()) << "the other repository's planner stays open";
    EXPECT_EQ(store->interactiveRebaseBaseCommit()->sha, otherBase.sha);
    // The state describes the active repository, which is not rebasing. The pause in the first one
    // must not leak into it.
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal);
}
