/*
 * Tests stacked branches in the store: detecting the stack, rebasing each branch onto its parent,
 * and pushing the branches with a lease. The tests build real histories in temporary repositories,
 * call detect() so that the store knows the stack, then start a run and wait for its closing
 * toast. A restack goes from parents to children, stops at the first branch that fails and
 * otherwise returns to where it began. Outcomes are read from the store's results and toasts and
 * also from git, since refs and working tree must agree with what the store reports. An actor that
 * throws at chosen points covers failures that real git would rarely give.
 */
#include "StoreActionsFixture.h"

#include "Core/GitEngine/FileSystemError.h"
#include "support/ConflictingBranches.h"

#include <QTemporaryDir>

namespace {

// Real git, except that the read before a restack or the return to its starting branch after it fails.
class FailingRestackActor final : public RepositoryActor {
public:
    // readBefore fails before any branch is touched; returnAfter lets the rebases happen and fails
    // on the way back.
    enum class Failing { readBefore, returnAfter };
    FailingRestackActor(const QString& folder, Failing failing)
        : RepositoryActor(folder, GitCLIExecutor(GitCLIExecutor::resolveGitPath())), m_failing(failing) {}

    DirtyAndBranchSummary quickDirtyAndBranchSummary() const override {
        if (m_failing == Failing::readBefore)
            throw GitCLIError::nonZeroExit("git status", 128, "fatal: index file corrupt\n");
        return RepositoryActor::quickDirtyAndBranchSummary();
    }
    std::optional<QString> checkoutBranch(const QString& name) const override {
        // Only the checkout of main fails, the branch the run starts on; checkouts of other
        // branches go through to git.
        if (m_failing == Failing::returnAfter && name == u"main")
            throw FileSystemError(folder(), QStringLiteral("The working tree could not be written."));
        return RepositoryActor::checkoutBranch(name);
    }

private:
    QString folder() const { return repositoryURL(); }
    Failing m_failing;
};

// The active repository holds the stack main → a → b; `main` has moved on by two commits since `a` began.
class WorkspaceStoreBranchStacksTest : public StoreActionsFixture {
protected:
    // The base commit is the fork point of a, and b starts at the tip of a. The two later commits
    // on main leave a 2 commits behind its parent, while b is still up to date with a.
    void buildStaleStack() {
        repo.commitFile("base.txt", "base\n", "base");
        repo.createBranch("a");
        repo.checkout("a");
        repo.commitFile("a.txt", "a\n", "a work");
        repo.createBranch("b");
        repo.checkout("b");
        repo.commitFile("b.txt", "b\n", "b work");
        repo.checkout("main");
        repo.commitFile("main1.txt", "1\n", "main 1");
        repo.commitFile("main2.txt", "2\n", "main 2");
    }

    // Reloads the repository, opens the sheet's state and waits for the detection.
    void detect() {
        reload();
        store.openStackedBranchesSheet();
        // Waiting for nodes as well as for the flag makes sure a stack was really found; a
        // repository without one would time out here.
        ASSERT_TRUE(waitFor([&] { return !store.isLoadingBranchStack() && !store.stackedBranchNodes().isEmpty(); }));
    }

    bool restackEnds() {
        // Counted before the start, so an earlier toast is not taken for the end of this run. The
        // flag and the toast are both waited for, since callers read the last toast next.
        const qsizetype before = toasts.size();
        store.restackAllBranches();
        return waitFor([&] { return !store.isRestacking() && toasts.size() > before; });
    }
};

TEST_F(WorkspaceStoreBranchStacksTest, RestackRebasesParentsFirstAndReturnsToTheStartingBranch) {
    buildStaleStack();
    detect();
    ASSERT_EQ(store.stackedBranchNodes().size(), 3);
    // Node 0 is main, the root of the stack, and node 1 is a, which lacks "main 1" and "main 2".
    EXPECT_EQ(store.stackedBranchNodes()[1].commitsBehindParent, 2);

    ASSERT_TRUE(restackEnds());

    const auto steps = store.restackResults();
    // Two steps for three nodes: the root has no parent to be rebased onto.
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].branchName, "a");
    EXPECT_EQ(steps[1].branchName, "b");
    EXPECT_TRUE(steps[0].succeeded && steps[1].succeeded);
    EXPECT_EQ(toasts.last().title, "Restacked 2 stacked branch(es) cleanly!");
    EXPECT_EQ(repo.currentBranch(), "main");
    // If the merge base of main and b is the tip of main itself, b contains all of main, which it
    // can only have got through the restacked a.
    EXPECT_EQ(repo.git({"merge-base", "main", "b"}), repo.git({"rev-parse", "main"}));
    // The stack is detected again after the run, so the nodes may still be the old ones for a
    // moment; the condition therefore asks for the final state as a whole.
    ASSERT_TRUE(waitFor([&] {
        const auto nodes = store.stackedBranchNodes();
        return !store.isLoadingBranchStack() && nodes.size() == 3 && !nodes[1].needsRestack() &&
               !nodes[2].needsRestack();
    }));
}

TEST_F(WorkspaceStoreBranchStacksTest, RestackCountsOnlyTheBranchesItMoved) {
    buildStaleStack();
    repo.createBranch("current");
    repo.checkout("current");
    // Branches off the newest main, so it already sits on its parent and its hash must survive the
    // run.
    const QString upToDate = repo.commitFile("current.txt", "c\n", "current work");
    repo.checkout("main");
    detect();
    ASSERT_EQ(store.stackedBranchNodes().size(), 4);

    ASSERT_TRUE(restackEnds());

    // The results list each branch visited, including the one that had nothing to do; the toast
    // counts only those that moved.
    ASSERT_EQ(store.restackResults().size(), 3);
    EXPECT_EQ(toasts.last().title, "Restacked 2 stacked branch(es) cleanly!") << "a and b moved, current did not";
    EXPECT_EQ(repo.git({"rev-parse", "current"}), upToDate);
}

TEST_F(WorkspaceStoreBranchStacksTest, RestackStartedOnADetachedHeadReturnsToThatCommit) {
    buildStaleStack();
    // The commit "main 1", one behind the tip, so a return to the branch main would show as a
    // different HEAD.
    const QString start = repo.git({"rev-parse", "main~1"});
    repo.git({"checkout", "--quiet", "--detach", start});
    detect();

    ASSERT_TRUE(restackEnds());

    EXPECT_EQ(toasts.last().title, "Restacked 2 stacked branch(es) cleanly!");
    EXPECT_EQ(repo.head(), start);
    EXPECT_EQ(repo.currentBranch(), QString()) << "detached, as it started";
}

TEST_F(WorkspaceStoreBranchStacksTest, RestackPausesOnlyOnARealConflict) {
    // The shared helper makes branches whose changes clash, so the rebase stops halfway instead of
    // being refused up front.
    makeConflictingBranches(repo);
    detect();

    ASSERT_TRUE(restackEnds());

    ASSERT_EQ(store.restackResults().size(), 1);
    EXPECT_FALSE(store.restackResults()[0].succeeded);
    EXPECT_EQ(toasts.last().title,
              "Restack paused on conflict \u2014 resolve in KelvoMerge 3-Way and Continue Rebase.");
    EXPECT_TRUE(toasts.last().isError);
    // A fresh actor reads the state from the repository itself, independent of what the store has
    // cached: the rebase must still be open for the user to continue.
    const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::rebasing);
}

TEST_F(WorkspaceStoreBranchStacksTest, ABranchCheckedOutInAnotherWorktreeStopsTheRunBeforeItsChildren) {
    buildStaleStack();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // Git refuses to rebase a branch that another worktree has checked out, so a fails without any
    // conflict.
    repo.git({"worktree", "add", "--quiet", elsewhere.path() + "/a", "a"});
    detect();
    const QString tipOfA = repo.git({"rev-parse", "a"});
    const QString tipOfB = repo.git({"rev-parse", "b"});

    ASSERT_TRUE(restackEnds());

    ASSERT_EQ(store.restackResults().size(), 1) << "b is never rebased onto an a that was not restacked";
    EXPECT_EQ(store.restackResults()[0].branchName, "a");
    EXPECT_FALSE(store.restackResults()[0].succeeded);
    EXPECT_TRUE(toasts.last().title.startsWith("Restack stopped on a: ")) << toasts.last().title.toStdString();
    EXPECT_TRUE(toasts.last().isError);
    // Both tips are as before, and the checks below find main checked out with no rebase left
    // open. This failure needs no resolving, unlike a conflict.
    EXPECT_EQ(repo.git({"rev-parse", "a"}), tipOfA);
    EXPECT_EQ(repo.git({"rev-parse", "b"}), tipOfB);
    EXPECT_EQ(repo.currentBranch(), "main");
    const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal);
}

TEST_F(WorkspaceStoreBranchStacksTest, RestackRefusesADirtyTreeAndRunsNothing) {
    buildStaleStack();
    detect();
    // Written after the detection, so the run has to look at the working tree afresh rather than
    // rely on what was loaded.
    repo.writeFile("base.txt", "uncommitted\n");
    const QString tipOfA = repo.git({"rev-parse", "a"});

    ASSERT_TRUE(restackEnds());

    EXPECT_EQ(toasts.last().title, "Commit or stash your changes before restacking.");
    EXPECT_TRUE(store.restackResults().isEmpty());
    EXPECT_EQ(repo.git({"rev-parse", "a"}), tipOfA);
    EXPECT_EQ(repo.readFile("base.txt"), "uncommitted\n");
}

TEST_F(WorkspaceStoreBranchStacksTest, AStackBelongsToTheRepositoryItWasDetectedFor) {
    buildStaleStack();
    reload();
    TempRepo other;
    other.commitAllowEmpty("other root");
    const RepositoryItem otherItem = itemFor(other, "other");
    store.mutateRepositories([&otherItem](QList<RepositoryItem>& list) { list.append(otherItem); });

    // A detection that ends after another repository became active is dropped.
    store.refreshBranchStack();
    store.setActiveRepositoryID(otherItem.id);
    ASSERT_TRUE(waitFor([&] { return !store.isLoadingBranchStack(); }));
    EXPECT_TRUE(store.stackedBranchNodes().isEmpty());

    store.setActiveRepositoryID(repositoryID);
    // Now the stack of the first repository is fully loaded, and the switch that follows leaves it
    // belonging to a repository that is not active.
    detect();
    store.setActiveRepositoryID(otherItem.id);
    const qsizetype before = toasts.size();
    store.restackAllBranches();
    store.pushStackedBranchesWithLease();
    EXPECT_FALSE(store.isRestacking());
    // Checked without waiting: restack and push each refuse at once with a toast of their own, and
    // neither starts a run.
    ASSERT_EQ(toasts.size(), before + 2);
    EXPECT_TRUE(toasts.last().isError);
    settle(store);
}

TEST_F(WorkspaceStoreBranchStacksTest, PushSkipsABranchOnlyBehindItsRemoteAndStopsAtARejection) {
    TempRepo remote(TempRepo::Kind::bare);
    repo.commitAllowEmpty("root");
    repo.createBranch("develop");
    repo.checkout("develop");
    repo.commitAllowEmpty("develop work");
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitAllowEmpty("feature work");
    repo.addRemote("origin", remote.path());
    repo.git({"push", "--quiet", "origin", "develop", "feature"});
    // Makes a commit on top of develop with the same tree, without moving a branch or touching the
    // working tree.
    const QString colleagueTip = repo.git({"commit-tree", "-m", "colleague", "-p", "develop", "develop^{tree}"});
    // Puts the new commit on the remote only. The local develop is now one behind with nothing of
    // its own to push, and pushing it by force would erase the colleague's commit.
    repo.git({"push", "--quiet", "origin", colleagueTip + ":refs/heads/develop"});
    // Rewriting the pushed commit makes feature diverge from its remote, so only a forced push can
    // update it.
    repo.git({"commit", "--quiet", "--amend", "--allow-empty", "-m", "feature rewritten"});
    detect();

    const qsizetype before = toasts.size();
    store.pushStackedBranchesWithLease();
    ASSERT_TRUE(waitFor([&] { return !store.isRestacking() && toasts.size() > before; }));
    // feature is pushed and develop skipped, one of each.
    EXPECT_EQ(toasts.last().title, "Pushed 1 stacked branches (--force-with-lease), 1 already on origin skipped");
    EXPECT_EQ(remote.git({"rev-parse", "develop"}), colleagueTip);
    EXPECT_EQ(remote.git({"rev-parse", "feature"}), repo.git({"rev-parse", "feature"}));

    // Someone else rewrites the remote feature; the next stack push stops there.
    const QString pushedTip = repo.git({"rev-parse", "feature"});
    // A commit without a parent, unrelated to what was pushed before.
    const QString foreign = repo.git({"commit-tree", "-m", "foreign", "feature^{tree}"});
    repo.git({"push", "--quiet", "--force", "origin", foreign + ":refs/heads/feature"});
    // The forced push above also moved this clone's tracking ref. Set back to the old tip, it
    // makes the lease expect pushedTip while the remote holds the foreign commit, which is exactly
    // what the lease must refuse.
    repo.git({"update-ref", "refs/remotes/origin/feature", pushedTip});  // this clone never fetched it
    // Gives feature something new to push, so the run reaches the remote instead of skipping the
    // branch.
    repo.git({"commit", "--quiet", "--amend", "--allow-empty", "-m", "feature again"});
    const qsizetype beforeRejection = toasts.size();
    store.pushStackedBranchesWithLease();
    ASSERT_TRUE(waitFor([&] { return !store.isRestacking() && toasts.size() > beforeRejection; }));
    EXPECT_TRUE(toasts.last().title.startsWith("Push failed on feature: ")) << toasts.last().title.toStdString();
    // The foreign commit is still there, so the refused push overwrote nothing.
    EXPECT_EQ(remote.git({"rev-parse", "feature"}), foreign);
}

}  // namespace

// Whichever read fails, the run ends: the flag drops and the failure is said, so the sheet can be used again.
TEST_F(WorkspaceStoreBranchStacksTest, ARestackWhoseReadFailsEndsAndSaysSo) {
    buildStaleStack();
    // The order matters: the first round fails before it rebases anything, so the second still
    // finds a stale stack to work on.
    for (const auto failing : {FailingRestackActor::Failing::readBefore, FailingRestackActor::Failing::returnAfter}) {
        SCOPED_TRACE(failing == FailingRestackActor::Failing::readBefore ? "the read before" : "the return after");
        // Replaces the actor registered for the repository, so the store's next calls go to the
        // failing one.
        store.mutateActors([&](WorkspaceStore::ActorRegistry& actors) {
            actors.insert(repositoryID, std::make_shared<FailingRestackActor>(repo.path(), failing));
        });
        detect();
        const qsizetype before = toasts.size();
        store.restackAllBranches();
        ASSERT_TRUE(waitFor([&] { return !store.isRestacking() && toasts.size() > before; }));
        EXPECT_TRUE(toasts.last().isError);
        EXPECT_TRUE(toasts.last().title.contains(failing == FailingRestackActor::Failing::readBefore
                                                     ? QStringLiteral("index file corrupt")
                                                     : QStringLiteral("could not be written")))
            << toasts.last().title.toStdString();
    }
}
