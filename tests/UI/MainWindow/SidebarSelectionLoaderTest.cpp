/*
 * Checks what SidebarSelectionLoader loads when the store's sidebar selection changes, against a
 * real git repository. The fixture builds the history and loads it into the store; a test then
 * creates a loader on that store and changes the selection. Results arrive later through the event
 * loop, so the tests wait for them, and check at once only where the effect must not be delayed.
 * The order matters: a selection made before the loader exists is its starting point and loads
 * nothing.
 */
#include "Core/State/StoreActionsFixture.h"

#include "UI/MainWindow/SidebarSelectionLoader.h"

namespace {


// main: "first" (tagged v1), "second"; feature: "first", "on feature". The working copy has one change and
// one stash.
class SidebarLoading : public StoreActionsFixture {
protected:
    // The order of the steps makes the records: feature branches off before "second", so it lacks
    // that commit, and the last edit follows the stash, which would otherwise take it along. The
    // reload comes last so that the store sees all of it.
    SidebarLoading() {
        repo.commitFile("a.txt", "one\n", "first");
        repo.tag("v1");
        repo.createBranch("feature");
        repo.checkout("feature");
        repo.commitFile("b.txt", "feature\n", "on feature");
        repo.checkout("main");
        repo.commitFile("a.txt", "two\n", "second");
        repo.writeFile("a.txt", "stashed\n");
        repo.stash("put aside");
        repo.writeFile("a.txt", "edited\n");
        reload();
    }

    // ADD_FAILURE marks the test failed but does not stop it, so a missing name still returns,
    // with an empty Branch.
    Branch branchNamed(const QString& name) const {
        for (const Branch& branch : repository().branches) {
            if (branch.name == name && !branch.isRemote) return branch;
        }
        ADD_FAILURE() << "no branch " << name.toStdString();
        return {};
    }

    // Newest first. No scope and an empty scope both give an empty list, so a caller that must
    // tell them apart has to ask scopedCommits() too.
    QStringList scopedSubjects() const {
        QStringList subjects;
        for (const Commit& commit : store.scopedCommits().value_or(QList<Commit>{})) subjects.append(commit.subject);
        return subjects;
    }

    // Asks for a scope first, so that an absent one cannot pass for an empty history.
    bool scopeBecomes(const QStringList& subjects) {
        return waitFor([&] { return store.scopedCommits() && scopedSubjects() == subjects; });
    }

    // Gives loads that may have started time to land.
    static void letLoadsFinish() { waitFor([] { return false; }, std::chrono::milliseconds(1500)); }
};

TEST_F(SidebarLoading, BranchTagAndSubmoduleRowsLoadTheirHistory) {
    SidebarSelectionLoader loader(store);

    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed("feature").id));
    EXPECT_TRUE(scopeBecomes({"on feature", "first"}));
    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed("main").id));
    EXPECT_TRUE(scopeBecomes({"second", "first"})) << "another branch loads again";
    store.setSidebarSelection(RepoSidebarDestination::tag(repository().tags.first().id));
    EXPECT_TRUE(scopeBecomes({"first"}));

    // The id belongs to no record; the tag's scope from the step before has to go all the same.
    store.setSidebarSelection(RepoSidebarDestination::submodule(QUuid::createUuid()));
    EXPECT_TRUE(waitFor([&] { return !store.scopedCommits(); })) << "a submodule leaves no scope";
}

TEST_F(SidebarLoading, WholeHistoryDropsTheScopeAtOnceWhileOtherRowsKeepIt) {
    SidebarSelectionLoader loader(store);
    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed("feature").id));
    ASSERT_TRUE(scopeBecomes({"on feature", "first"}));

    for (const RepoSidebarDestination& destination :
         {RepoSidebarDestination::workingCopy(), RepoSidebarDestination::stashes(), RepoSidebarDestination::pullRequests(),
          RepoSidebarDestination::mergeRequests()}) {
        store.setSidebarSelection(destination);
        // Waits the full 1.5 seconds for each of the four rows, about 6 in all, so that a scope
        // dropped late would be noticed too.
        letLoadsFinish();
        EXPECT_EQ(scopedSubjects(), (QStringList{"on feature", "first"})) << int(destination.kind());
    }

    // Checked without a wait: the event loop has not run since the selection, so the scope must be
    // dropped within the call itself.
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    EXPECT_FALSE(store.scopedCommits()) << "before any load";
}

TEST_F(SidebarLoading, OnlyAChangedDestinationLoads) {
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    // A marker set by hand: choosing the whole history drops the scope, so as long as this one is
    // there, the loader has not acted.
    store.setScopedCommits(QList<Commit>{Commit{.subject = "kept"}});
    SidebarSelectionLoader loader(store);
    EXPECT_TRUE(store.scopedCommits()) << "the destination shown first loads nothing";

    store.mutateSidebarSelection([](RepoSidebarDestination&) {});  // notifies, the same destination
    EXPECT_TRUE(store.scopedCommits()) << "the same destination again loads nothing";

    // The working copy row leaves the scope alone, so it is the return to the whole history, now a
    // real change, that drops the marker.
    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    EXPECT_FALSE(store.scopedCommits());
}

TEST_F(SidebarLoading, ABranchHistoryArrivingAfterTheUserMovedOnIsDropped) {
    SidebarSelectionLoader loader(store);
    // Both choices in one turn of the event loop, so the branch's history is still loading at the second.
    store.setSidebarSelection(RepoSidebarDestination::localBranch(branchNamed("feature").id));
    // The stashes row sets no scope of its own, so one found after the wait could only be the late
    // history of feature.
    store.setSidebarSelection(RepoSidebarDestination::stashes());
    letLoadsFinish();
    EXPECT_FALSE(store.scopedCommits());
}

TEST_F(SidebarLoading, WorkingCopyStashAndHistoryRowsLoadTheSelectedDetails) {
    // Starts on a row that is not tested here, so that each selection below is a change and
    // therefore loads.
    store.setSidebarSelection(RepoSidebarDestination::pullRequests());
    SidebarSelectionLoader loader(store);
    // The details must be empty beforehand, or the waits below would succeed without any load.
    ASSERT_TRUE(repository().stashes.first().files.isEmpty());
    ASSERT_TRUE(store.selectedCommit()->changedFiles.isEmpty());

    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    EXPECT_TRUE(waitFor([&] { return !store.selectedWorkingCopyFile()->hunks.isEmpty(); }));
    store.setSidebarSelection(RepoSidebarDestination::stashes());
    EXPECT_TRUE(waitFor([&] { return !repository().stashes.first().files.isEmpty(); }));
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    EXPECT_TRUE(waitFor([&] { return !store.selectedCommit()->changedFiles.isEmpty(); }));
}

} // namespace
