/*
 * Checks the plain state of a newly built store: the value each listed property starts with,
 * whether its change signal is sent on assignment, and how a stored id turns into a selected pull
 * or merge request. The first two tests are tables whose rows name a property and carry a callable
 * that reads or assigns it; a loop runs the rows and puts the name in the failure text. The
 * notification table leans on the defaults table, because some of its rows assign the default and
 * expect silence.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.h"

#include <QSignalSpy>

#include <functional>

namespace {

using WorkspaceStoreFeatureState = StoreTest;

// A row of the defaults table. The macro below fills both fields from one word: #property becomes
// the text and store.property() the call, so the name shown on failure cannot drift from the
// getter that was read. For githubUser and !value it yields the text "githubUser" and a function
// that returns true while store.githubUser() is empty.
struct DefaultCase {
    const char* property;
    // Takes the store as const, so a row can use only getters that are const themselves.
    std::function<bool(const WorkspaceStore&)> holds;
};

// One row: the property's name and a condition on its value, named `value`.
#define STATE_DEFAULT(property, condition)                                                                     \
    DefaultCase {                                                                                              \
        #property, [](const WorkspaceStore& store) {                                                           \
            const auto& value = store.property();                                                              \
            return condition;                                                                                  \
        }                                                                                                      \
    }

}  // namespace

// The condition !value serves two kinds of property: a flag that must be false and an optional
// that must be empty. Some rows expect a definite value instead. The two filters start with
// different words, "open" for pull requests and "opened" for merge requests; the comparison starts
// in three-dot mode; and the CI inspector already has a title. lfsStatus is taken apart field by
// field, as its type has no equality to compare with.
TEST_F(WorkspaceStoreFeatureState, EveryPropertyStartsAtItsDefault) {
    // One store serves all rows: the conditions only read, so no row can affect the next and their
    // order is free.
    const WorkspaceStore store;
    const QList<DefaultCase> cases{
        // GitHub
        STATE_DEFAULT(githubUser, !value),
        STATE_DEFAULT(githubUserRepos, value.isEmpty()),
        STATE_DEFAULT(githubOrganizations, value.isEmpty()),
        STATE_DEFAULT(isSigningInGitHub, !value),
        STATE_DEFAULT(pullRequests, value.isEmpty()),
        STATE_DEFAULT(prFilterState, value == "open"),
        STATE_DEFAULT(selectedPRID, !value),
        STATE_DEFAULT(selectedPRCheckRuns, value.isEmpty()),
        STATE_DEFAULT(isLoadingPRs, !value),
        STATE_DEFAULT(isCreatePRSheetPresented, !value),
        STATE_DEFAULT(isCreateGitHubRepoSheetPresented, !value),
        // GitLab
        STATE_DEFAULT(gitlabUser, !value),
        STATE_DEFAULT(gitlabProjects, value.isEmpty()),
        STATE_DEFAULT(gitlabGroups, value.isEmpty()),
        STATE_DEFAULT(isSigningInGitLab, !value),
        STATE_DEFAULT(mergeRequests, value.isEmpty()),
        STATE_DEFAULT(mrFilterState, value == "opened"),
        STATE_DEFAULT(selectedMRID, !value),
        STATE_DEFAULT(selectedMRPipelines, value.isEmpty()),
        STATE_DEFAULT(isLoadingMRs, !value),
        STATE_DEFAULT(isCreateMRSheetPresented, !value),
        STATE_DEFAULT(isCreateGitLabProjectSheetPresented, !value),
        // AI review, analytics
        STATE_DEFAULT(isAIReviewSheetPresented, !value),
        STATE_DEFAULT(isRunningAIReview, !value),
        STATE_DEFAULT(aiReviewResult, !value),
        STATE_DEFAULT(isAnalyticsSheetPresented, !value),
        STATE_DEFAULT(analyticsSnapshot, !value),
        STATE_DEFAULT(isLoadingAnalytics, !value),
        // CI
        STATE_DEFAULT(isCIInspectorSheetPresented, !value),
        STATE_DEFAULT(ciInspectorTitle, value == "CI / Pipelines"),
        STATE_DEFAULT(ciPipelineRuns, value.isEmpty()),
        STATE_DEFAULT(selectedCIRunID, !value),
        STATE_DEFAULT(ciJobs, value.isEmpty()),
        STATE_DEFAULT(selectedCIJobID, !value),
        STATE_DEFAULT(ciJobLogText, value.isEmpty()),
        STATE_DEFAULT(isLoadingCI, !value),
        STATE_DEFAULT(isLoadingCILog, !value),
        STATE_DEFAULT(sidebarCIRuns, value.isEmpty()),
        STATE_DEFAULT(isLoadingSidebarCI, !value),
        // Review
        STATE_DEFAULT(prChangedFiles, value.isEmpty()),
        STATE_DEFAULT(prReviewComments, value.isEmpty()),
        STATE_DEFAULT(isLoadingPRReview, !value),
        STATE_DEFAULT(isSubmittingReview, !value),
        STATE_DEFAULT(mrChangedFiles, value.isEmpty()),
        STATE_DEFAULT(mrReviewComments, value.isEmpty()),
        STATE_DEFAULT(mrDiffRefs, !value),
        STATE_DEFAULT(isLoadingMRReview, !value),
        // AI explanations
        STATE_DEFAULT(isAIExplainSheetPresented, !value),
        STATE_DEFAULT(isLoadingAIExplain, !value),
        STATE_DEFAULT(aiExplainResult, !value),
        // Library sheets
        STATE_DEFAULT(editingFolder, !value),
        STATE_DEFAULT(isNewFolderSheetPresented, !value),
        STATE_DEFAULT(isCloneSheetPresented, !value),
        STATE_DEFAULT(isScanRepositoriesSheetPresented, !value),
        STATE_DEFAULT(isAutoGroupSheetPresented, !value),
        // Conflicts and interactive rebase
        STATE_DEFAULT(conflictResolverFilePath, !value),
        STATE_DEFAULT(activeConflictDocument, !value),
        STATE_DEFAULT(interactiveRebaseBaseCommit, !value),
        STATE_DEFAULT(interactiveRebaseEntries, value.isEmpty()),
        // Worktrees, LFS, bisect
        STATE_DEFAULT(worktrees, value.isEmpty()),
        STATE_DEFAULT(isWorktreesSheetPresented, !value),
        STATE_DEFAULT(bisectState, value == BisectState::inactive()),
        STATE_DEFAULT(isBisectSheetPresented, !value),
        STATE_DEFAULT(lfsStatus, !value.isInstalled && value.version.isEmpty() && value.trackedPatterns.isEmpty()
                                     && value.files.isEmpty()),
        STATE_DEFAULT(isLFSSheetPresented, !value),
        // Undo, comparison, identities, SSH keys
        STATE_DEFAULT(undoStack, value.isEmpty()),
        STATE_DEFAULT(isUndoHistorySheetPresented, !value),
        STATE_DEFAULT(isCompareSheetPresented, !value),
        STATE_DEFAULT(compareBaseRef, value.isEmpty()),
        STATE_DEFAULT(compareTargetRef, value.isEmpty()),
        STATE_DEFAULT(compareUseThreeDot, value),
        STATE_DEFAULT(compareResult, !value),
        STATE_DEFAULT(selectedCompareFileID, !value),
        STATE_DEFAULT(selectedCompareFileHunks, value.isEmpty()),
        STATE_DEFAULT(isLoadingComparison, !value),
        STATE_DEFAULT(identityProfiles, value.isEmpty()),
        STATE_DEFAULT(activeRepoIdentity, value == RepoGitIdentity{}),
        STATE_DEFAULT(isIdentityProfilesSheetPresented, !value),
        STATE_DEFAULT(sshKeys, value.isEmpty()),
        // Submodules, patches, hooks
        STATE_DEFAULT(isSubmodulesSheetPresented, !value),
        STATE_DEFAULT(submoduleDetails, value.isEmpty()),
        STATE_DEFAULT(isLoadingSubmodules, !value),
        STATE_DEFAULT(isPatchArchiveSheetPresented, !value),
        STATE_DEFAULT(patchArchiveInitialCommitSHA, !value),
        STATE_DEFAULT(isHooksSheetPresented, !value),
        STATE_DEFAULT(gitHooks, value.isEmpty()),
        // Stacks and folder batches
        STATE_DEFAULT(batchBranchTargetFolder, !value),
        STATE_DEFAULT(isRunningFolderBatch, !value),
        STATE_DEFAULT(isStackedBranchesSheetPresented, !value),
        STATE_DEFAULT(stackedBranchNodes, value.isEmpty()),
        STATE_DEFAULT(isLoadingBranchStack, !value),
        STATE_DEFAULT(isRestacking, !value),
        STATE_DEFAULT(restackResults, value.isEmpty()),
    };
    // EXPECT lets the loop run on after a failure, so a single run lists each property with a
    // wrong default.
    for (const DefaultCase& c : cases) EXPECT_TRUE(c.holds(store)) << c.property;
}

// Results without value equality tell their readers about every assignment; everything else only about
// a real change.
TEST_F(WorkspaceStoreFeatureState, OnlyResultsWithoutEqualityNotifyAnEqualAssignment) {
    struct Case {
        const char* property;
        // A pointer to member ties the spy to the signal at compile time, so a renamed signal
        // breaks the build instead of the count.
        void (WorkspaceStore::*signal)();
        // The rows write this as a generic lambda; std::function calls it with a WorkspaceStore,
        // which settles the auto&.
        std::function<void(WorkspaceStore&)> assignTheSameAgain;
        int notifications;
    };
    // The silent rows write the default out by hand: false, inactive(), an empty list, nullopt.
    // These equal the fresh store's values only as long as the table above holds, so a default
    // changed there must be changed here too; otherwise the assignment is a real change and the
    // count becomes 1. Rows such as lfsStatus and mrDiffRefs hand the getter's result straight
    // back and still expect 1, so code that listens to these signals must cope with one that
    // brings nothing new.
    const QList<Case> cases{
        {"lfsStatus", &WorkspaceStore::lfsStatusChanged, [](auto& s) { s.setLfsStatus(s.lfsStatus()); }, 1},
        {"compareResult", &WorkspaceStore::compareResultChanged,
         [](auto& s) { s.setCompareResult(s.compareResult()); }, 1},
        {"activeConflictDocument", &WorkspaceStore::activeConflictDocumentChanged,
         [](auto& s) { s.setActiveConflictDocument(s.activeConflictDocument()); }, 1},
        {"analyticsSnapshot", &WorkspaceStore::analyticsSnapshotChanged,
         [](auto& s) { s.setAnalyticsSnapshot(RepoAnalyticsSnapshot{}); }, 1},
        {"aiReviewResult", &WorkspaceStore::aiReviewResultChanged,
         [](auto& s) { s.setAiReviewResult(s.aiReviewResult()); }, 1},
        {"aiExplainResult", &WorkspaceStore::aiExplainResultChanged,
         [](auto& s) { s.setAiExplainResult(s.aiExplainResult()); }, 1},
        {"mrDiffRefs", &WorkspaceStore::mrDiffRefsChanged, [](auto& s) { s.setMrDiffRefs(s.mrDiffRefs()); }, 1},
        {"isLoadingCI", &WorkspaceStore::isLoadingCIChanged, [](auto& s) { s.setIsLoadingCI(false); }, 0},
        {"bisectState", &WorkspaceStore::bisectStateChanged,
         [](auto& s) { s.setBisectState(BisectState::inactive()); }, 0},
        {"worktrees", &WorkspaceStore::worktreesChanged, [](auto& s) { s.setWorktrees({}); }, 0},
        {"selectedPRID", &WorkspaceStore::selectedPRIDChanged, [](auto& s) { s.setSelectedPRID(std::nullopt); }, 0},
        {"editingFolder", &WorkspaceStore::editingFolderChanged,
         [](auto& s) { s.setEditingFolder(std::nullopt); }, 0},
    };
    for (const Case& c : cases) {
        // A new store per row, so each starts from the defaults and a value set by one row cannot
        // turn the next assignment into a change.
        WorkspaceStore store;
        QSignalSpy spy(&store, c.signal);
        c.assignTheSameAgain(store);
        // The count must match exactly: 0 catches a setter that does not compare, 1 catches a lost
        // signal as well as a doubled one.
        EXPECT_EQ(spy.count(), c.notifications) << c.property;
    }
}

// The selected item is worked out from the stored id and the current list. An id that is not in
// the list falls back to the first item, so it takes an empty list, as in the first two checks, to
// get nothing.
TEST_F(WorkspaceStoreFeatureState, TheSelectedPullOrMergeRequestIsTheOneWithThatIdElseTheFirst) {
    WorkspaceStore store;
    EXPECT_FALSE(store.selectedPullRequest());
    EXPECT_FALSE(store.selectedMergeRequest());

    // Ids and the numbers shown to people differ on purpose: a number stored as the selection selects nothing.
    store.setPullRequests({GitHubPullRequest{.id = 101, .number = 7}, GitHubPullRequest{.id = 202, .number = 101}});
    // In both lists the second item's shown number equals the first item's id, 101 above and 301
    // here. A lookup by that number would find no 202 or 402 and fall back to the first item,
    // which the rows below would show.
    store.setMergeRequests({GitLabMergeRequest{.id = 301, .iid = 9}, GitLabMergeRequest{.id = 402, .iid = 301}});
    struct Case {
        // Stored as both selections at once, though it fits at most one of the lists; the other
        // list shows its fallback in the same row.
        std::optional<qint64> selected;
        qint64 pullRequest;
        qint64 mergeRequest;
    };
    // With 202 the pull request is 202, while no merge request has that id, so 301 is taken. With
    // 402 it is the other way round: 101 and 402. Neither list has the id 7, and nullopt names
    // none, so those two rows give the first items, 101 and 301.
    for (const Case& c : {Case{std::nullopt, 101, 301}, Case{202, 202, 301}, Case{402, 101, 402}, Case{7, 101, 301}}) {
        store.setSelectedPRID(c.selected);
        store.setSelectedMRID(c.selected);
        // These stop the test when nothing is selected, since the checks after them dereference
        // the result.
        ASSERT_TRUE(store.selectedPullRequest());
        ASSERT_TRUE(store.selectedMergeRequest());
        // An empty selection is printed as -1, which no row uses as an id.
        EXPECT_EQ(store.selectedPullRequest()->id, c.pullRequest) << c.selected.value_or(-1);
        EXPECT_EQ(store.selectedMergeRequest()->id, c.mergeRequest) << c.selected.value_or(-1);
    }
}
