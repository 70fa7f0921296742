#pragma once

// The application's one observable state object. It lives on the main thread for the whole process; every
// view reads its properties, listens to their `<name>Changed` signals and calls its operations.
//
// Each property is observed on its own (StoreProperty.h gives the change rule). Operations resolve the
// active repository, take its actor, run the blocking git work on the store's pool and continue on the
// main thread (runInBackground in BackgroundWork.h keeps the work's own exception types for the failure
// handlers); a result that arrives after the active repository or the request changed is dropped
// (LoadTickets). Long operations hold a GitOperationToken, which keeps `isRunningGitOperation` raised.
//
// The class is implemented in feature files, WorkspaceStore+<Feature>.cpp, one per section below.

#include "Core/AI/AICommitMessageService.h"
#include "Core/AI/AIRequestSettings.h"
#include "Core/FileWatcher/FSEventsMonitor.h"
#include "Core/GitHub/GitHubService.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Library/AutoGroupProposal.h"
#include "Core/Library/LocalRepositoryScanner.h"
#include "Core/Library/ScanFolderAssignmentMode.h"
#include "Core/Models/AIExplainResult.h"
#include "Core/Models/AnalyticsCIModels.h"
#include "Core/Models/BottomDockTab.h"
#include "Core/Models/CommitMessageTemplate.h"
#include "Core/Models/CommitModels.h"
#include "Core/Models/DiffSource.h"
#include "Core/Models/FolderCatalog.h"
#include "Core/Models/GitHubModels.h"
#include "Core/Models/GitLabModels.h"
#include "Core/Models/LibraryModels.h"
#include "Core/Models/OperationStateModels.h"
#include "Core/Models/RefModels.h"
#include "Core/Models/ReviewStackModels.h"
#include "Core/Models/ToolModels.h"
#include "Core/Models/TransferOperationState.h"
#include "Core/Models/UndoIdentityModels.h"
#include "Core/Models/WorkingCopyModels.h"
#include "Core/Models/WorktreeLFSBisectModels.h"
#include "Core/Persistence/PersistedWorkspace.h"
#include "Core/Platform/ApplicationLauncher.h"
#include "Core/Platform/FolderAdditionConfirmer.h"
#include "Core/Platform/SaveFileChooser.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/BranchActionPrompt.h"
#include "Core/State/DiffPreviewContent.h"
#include "Core/State/GitOperationToken.h"
#include "Core/State/LoadTickets.h"
#include "Core/State/SnapshotOrder.h"
#include "Core/State/StoreProperty.h"
#include "Core/State/ToastMessage.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The message draft put aside while amend is on.
struct CommitMessageDraft {
    QString subject{};
    QString description{};

    bool operator==(const CommitMessageDraft&) const = default;
};

class WorkspaceStore final : public QObject {
    Q_OBJECT

public:
    using ActorRegistry = QHash<QUuid, std::shared_ptr<RepositoryActor>>;

    // Restores the saved workspace and starts the work of the run: the active repository's watcher and
    // first refresh, and the summaries of the other repositories.
    explicit WorkspaceStore(QObject* parent = nullptr);
    ~WorkspaceStore() override;
    WorkspaceStore(const WorkspaceStore&) = delete;
    WorkspaceStore& operator=(const WorkspaceStore&) = delete;

    // --- Navigation, selections, previews and the library view ---
    KELVO_STORE_PROPERTY(AppScreenMode, screenMode, ScreenMode, AppScreenMode::repositoriesLibrary)
    KELVO_STORE_PROPERTY(QList<LogicalFolder>, logicalFolders, LogicalFolders, {})
    KELVO_STORE_PROPERTY(QList<RepositoryItem>, repositories, Repositories, {})
    KELVO_STORE_PROPERTY(std::optional<QUuid>, activeRepositoryID, ActiveRepositoryID, std::nullopt)
    KELVO_STORE_PROPERTY(QList<QUuid>, openTabRepositoryIDs, OpenTabRepositoryIDs, {})
    KELVO_STORE_PROPERTY(RepoSidebarDestination, sidebarSelection, SidebarSelection,
                         RepoSidebarDestination::workingCopy())
    KELVO_STORE_PROPERTY(std::optional<QUuid>, selectedFileID, SelectedFileID, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<QUuid>, selectedCommitID, SelectedCommitID, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<QUuid>, selectedCommitFileID, SelectedCommitFileID, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<QUuid>, selectedStashID, SelectedStashID, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<QUuid>, selectedStashFileID, SelectedStashFileID, std::nullopt)
    // The image sides each kind of diff view last read (DiffPreviewContent.h); a view reads its own through
    // shownImageDiff.
    KELVO_STORE_PROPERTY(ImageDiffsBySource, imageDiffs, ImageDiffs, {})
    KELVO_STORE_PROPERTY(LibraryFilter, libraryFilter, LibraryFilter, LibraryFilter::all())
    KELVO_STORE_PROPERTY(QString, librarySearchQuery, LibrarySearchQuery, {})
    KELVO_STORE_PROPERTY(bool, libraryUsesGrid, LibraryUsesGrid, false)
    // How the library orders its folders. Choosing one (setFolderSortOrder, WorkspaceStore+LibraryFolders.cpp)
    // also saves it and confirms it with a toast, even when it was the order already; start-up restores the
    // saved order without either.
public:
    const FolderSortOrder& folderSortOrder() const { return m_folderSortOrder; }
    void setFolderSortOrder(FolderSortOrder order);
    Q_SIGNAL void folderSortOrderChanged();

private:
    FolderSortOrder m_folderSortOrder = FolderSortOrder::manual;

public:
    // Saved with the workspace; edited by the identity feature.
    KELVO_STORE_PROPERTY(QList<GitIdentityProfile>, identityProfiles, IdentityProfiles, {})

    // --- Working copy, composer, diff options and history ---
    KELVO_STORE_PROPERTY(QString, workingCopySearchQuery, WorkingCopySearchQuery, {})
    KELVO_STORE_PROPERTY(WorkingCopyListMode, workingCopyListMode, WorkingCopyListMode, WorkingCopyListMode::flat)
    KELVO_STORE_PROPERTY(QString, commitSubject, CommitSubject, {})
    KELVO_STORE_PROPERTY(QString, commitDescription, CommitDescription, {})
    KELVO_STORE_PROPERTY(bool, isAmendEnabled, IsAmendEnabled, false)
    KELVO_STORE_PROPERTY(DiffLayoutMode, diffLayoutMode, DiffLayoutMode, DiffLayoutMode::unified)
    KELVO_STORE_PROPERTY(bool, ignoreWhitespace, IgnoreWhitespace, false)
    KELVO_STORE_PROPERTY(int, diffContextLines, DiffContextLines, 3)
    KELVO_STORE_PROPERTY(QList<CommitMessageTemplate>, commitTemplates, CommitTemplates,
                         CommitMessageTemplate::defaults())
    KELVO_STORE_PROPERTY(QUuid, selectedTemplateID, SelectedTemplateID, CommitMessageTemplate::defaults().first().id)
    KELVO_STORE_PROPERTY(bool, isGeneratingCommitMessage, IsGeneratingCommitMessage, false)
    KELVO_STORE_PROPERTY(QString, historySearchQuery, HistorySearchQuery, {})
    // Shared by every repository's snapshot and scoped history; only ever raised.
    KELVO_STORE_PROPERTY(int, historyCommitLimit, HistoryCommitLimit, 250)
    KELVO_STORE_PROPERTY(std::optional<QList<Commit>>, scopedCommits, ScopedCommits, std::nullopt)
    // Raised while any GitOperationToken lives; take one with beginGitOperation() instead of setting it.
    KELVO_STORE_PROPERTY(bool, isRunningGitOperation, IsRunningGitOperation, false)

    // --- Console, remote sheets, sheet targets and the file inspector ---
    KELVO_STORE_PROPERTY(bool, isActivityConsolePresented, IsActivityConsolePresented, false)
    KELVO_STORE_PROPERTY(bool, isReflogSheetPresented, IsReflogSheetPresented, false)
    KELVO_STORE_PROPERTY(QList<ReflogEntry>, reflogEntries, ReflogEntries, {})
    KELVO_STORE_PROPERTY(QList<GitRemote>, activeRemotes, ActiveRemotes, {})
    KELVO_STORE_PROPERTY(bool, isPullSheetPresented, IsPullSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isPushSheetPresented, IsPushSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isRemotesSheetPresented, IsRemotesSheetPresented, false)
    // --- Repository sidebar: the branch a sheet opened from a branch row acts on ---
    // The local branch the push sheet pushes; none: the checked-out branch. The push sheet clears it when
    // it closes.
    KELVO_STORE_PROPERTY(std::optional<QString>, pushSheetBranchName, PushSheetBranchName, std::nullopt)
    // (The new-branch sheet's start point, `newBranchStartPoint`, is declared with the history's members.)
    KELVO_STORE_PROPERTY(std::optional<Commit>, resetTargetCommit, ResetTargetCommit, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<Commit>, tagTargetCommit, TagTargetCommit, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<Branch>, renameTargetBranch, RenameTargetBranch, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<QString>, inspectedFilePath, InspectedFilePath, std::nullopt)
    // 0 shows the blame, any other value the file history.
    KELVO_STORE_PROPERTY(int, inspectedFileTab, InspectedFileTab, 0)
    KELVO_STORE_PROPERTY(QList<BlameLine>, inspectedBlameLines, InspectedBlameLines, {})
    KELVO_STORE_PROPERTY(QList<Commit>, inspectedFileCommits, InspectedFileCommits, {})
    KELVO_STORE_PROPERTY(bool, isLoadingFileInspector, IsLoadingFileInspector, false)
    // The active repository is being read and git has not answered yet: its working copy and history are not
    // known (WorkspaceStore+Refresh.cpp).
    KELVO_STORE_PROPERTY(bool, isAwaitingActiveRepository, IsAwaitingActiveRepository, false)

    // --- Operation in progress, history search, bottom dock, rich preview, transfers, drops ---
    KELVO_STORE_PROPERTY(RepositoryOperationState, activeOperationState, ActiveOperationState,
                         RepositoryOperationState::normal)
    // Written by every full reload of the active repository, besides the bisect operations.
    KELVO_STORE_PROPERTY(BisectState, bisectState, BisectState, BisectState::inactive())
    KELVO_STORE_PROPERTY(HistorySearchMode, historySearchMode, HistorySearchMode, HistorySearchMode::message)
    KELVO_STORE_PROPERTY(std::optional<QList<Commit>>, pickaxeSearchResults, PickaxeSearchResults, std::nullopt)
    KELVO_STORE_PROPERTY(bool, isSearchingHistory, IsSearchingHistory, false)
    KELVO_STORE_PROPERTY(bool, isBottomDockPresented, IsBottomDockPresented, false)
    KELVO_STORE_PROPERTY(BottomDockTab, activeBottomDockTab, ActiveBottomDockTab, BottomDockTab::terminal)
    // The rich texts each kind of diff view last read (DiffPreviewContent.h); a view reads its own through
    // shownRichDiffTexts.
    KELVO_STORE_PROPERTY(RichDiffTextsBySource, richDiffTexts, RichDiffTexts, {})
    KELVO_STORE_PROPERTY(std::optional<GitTransferOperationState>, activeTransferOperation, ActiveTransferOperation,
                         std::nullopt)
    KELVO_STORE_PROPERTY(bool, isTransferOutputSheetPresented, IsTransferOutputSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isCommandPalettePresented, IsCommandPalettePresented, false)
    KELVO_STORE_PROPERTY(bool, isNewBranchSheetPresented, IsNewBranchSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isNewStashSheetPresented, IsNewStashSheetPresented, false)
    KELVO_STORE_PROPERTY(std::optional<BranchActionPrompt>, branchDropPrompt, BranchDropPrompt, std::nullopt)
    // The toast shown now; set only by showToast() and cleared only by its expiry.
    KELVO_STORE_PROPERTY(std::optional<ToastMessage>, toast, Toast, std::nullopt)

    // --- The store's own workings (no value equality: every assignment notifies) ---
    KELVO_STORE_UNCOMPARED_PROPERTY(ActorRegistry, actors, Actors, {})
    KELVO_STORE_PRIVATE_UNCOMPARED_PROPERTY(std::unique_ptr<FSEventsMonitor>, fsMonitor, FsMonitor, nullptr)
    KELVO_STORE_PRIVATE_UNCOMPARED_PROPERTY(std::optional<CommitMessageDraft>, preAmendDraft, PreAmendDraft,
                                            std::nullopt)

public:
    // --- Library queries and selections (WorkspaceStore.cpp) ---
    // The repositories of one folder (none: those in no folder), in library order.
    QList<RepositoryItem> repositories(const std::optional<QUuid>& folderID) const;
    // The selected element, else the first of its list; none without an active repository or an element.
    std::optional<FileChange> selectedWorkingCopyFile() const;
    std::optional<Commit> selectedCommit() const;
    std::optional<StashEntry> selectedStash() const;
    std::optional<FileChange> selectedStashFile() const;
    // The pull or merge request whose `id` is selected, else the first of its list; none for an empty list.
    std::optional<GitHubPullRequest> selectedPullRequest() const;
    std::optional<GitLabMergeRequest> selectedMergeRequest() const;

    // --- Active repository and actor registry (WorkspaceStore+Registry.cpp) ---
    std::optional<qsizetype> activeRepositoryIndex() const;
    std::optional<RepositoryItem> activeRepository() const;
    // The repository's actor, made on first use. Shared, so a running operation keeps it alive.
    std::shared_ptr<RepositoryActor> actorFor(const RepositoryItem& repository);

    // --- Long operations ---
    // Raises `isRunningGitOperation` until the returned token (and every copy of it) is gone.
    GitOperationToken beginGitOperation();

    // --- Start-up, persistence and shutdown (WorkspaceStore+Startup.cpp) ---
    // Writes the library, tabs, templates, sort order and identity profiles to the workspace file now.
    void persistWorkspace();
    // At quit: stops the file watcher, then saves.
    void shutdownCleanly();

    // --- Refresh and file watching (WorkspaceStore+Refresh.cpp) ---
    // Reloads the active repository whole, carries the selections over (the sidebar's branch, tag or
    // submodule by name or path) and reloads the selected file's diff and the selected commit's or stash's
    // details. The future finishes once the result and those details are applied, dropped or reported; it
    // never holds an error.
    QFuture<void> refreshActiveRepository(bool silent);
    // Reloads a repository that work changed after a wait: whole (as above; `silent` unless the person asked
    // for the reload) when it is the active one, else its library summary, so its badge and its record
    // follow what git now holds. The future finishes once that is applied, dropped or failed; it never
    // holds an error.
    QFuture<void> refreshChangedRepository(const QUuid& repositoryID, bool silent = true);
    // Runs `reload` (a reload of a list the store keeps for the shown repository: its remotes, worktrees,
    // LFS status, pull requests) only while `repositoryID` is still the one shown; else nothing.
    // Work that waited reloads such a list of the repository it ran in this way.
    QFuture<void> reloadIfShown(const QUuid& repositoryID, const std::function<QFuture<void>()>& reload);
    // Replaces `activeRemotes` with the active repository's remotes; a failure leaves them as they were.
    QFuture<void> loadActiveRemotes();
    // Loads a short summary of every repository but the active one, each applied in place when it arrives;
    // one whose summary is already underway is left to it.
    void refreshAllLibrarySummariesInBackground();

    // --- Toasts (WorkspaceStore+Toasts.cpp) ---
    static constexpr std::chrono::milliseconds toastLifetime{3000};
    // Replaces the toast shown now; the new one goes away by itself after `toastLifetime`.
    void showToast(const QString& title, const QString& symbol, bool isError = false);

    // --- Opening and closing tabs (WorkspaceStore+Tabs.cpp) ---
    void openRepository(const QUuid& repositoryID);
    void closeTab(const QUuid& repositoryID);

    // --- Tracked transfers and branch publishing (WorkspaceStore+Transfers.cpp, +Publishing.cpp) ---
    // The git work of one transfer. It blocks and runs off the main thread, hands each of git's progress
    // lines to the handler (from any thread) and throws on failure. It answers none when git did the work,
    // or, when git finished having changed nothing (nothing to fetch, pull or send), the words that say so.
    using TransferOperation =
        std::function<std::optional<QString>(const RepositoryActor::ProgressHandler& onProgress)>;
    // How long a succeeded transfer's record stays visible.
    static constexpr std::chrono::milliseconds succeededTransferLifetime{1400};
    // The one road of every fetch, pull and push: publishes a running transfer record of the active
    // repository in `activeTransferOperation`, holds the busy flag while `operation` runs, feeds its
    // progress lines into the record, and ends with a silent refresh and a success toast (the operation's
    // own words when git changed nothing), or with the error kept in the record. Returns at once; without an active repository it does nothing.
    void runTrackedTransfer(const QString& title, const QString& commandSummary, const QString& symbol,
                            const QString& successTitle, TransferOperation operation);
    // Removes the transfer record, whatever its state; a running transfer still runs to its end.
    void dismissTransferOperation();
    // Pushes one local branch as a tracked transfer; a branch without an upstream is published (its
    // upstream set). The remote: `toRemote`, else the one git's configuration pushes it to, else the
    // default remote.
    void publishOrPushBranch(const Branch& branch, const std::optional<QString>& toRemote, bool forceWithLease);
    // Sets the upstream of a local branch to `upstreamRef`, or clears it without one. The ref comes in full
    // ("refs/remotes/origin/feature"): git reads "origin/feature" as a local branch or tag of that name first.
    void setBranchUpstream(const Branch& branch, const std::optional<QString>& upstreamRef);
    // Creates the local branch `branchName` tracking `remote`/`branchName` and checks it out.
    void checkoutTrackingRemoteBranch(const QString& remote, const QString& branchName);

private:
    void applyTransferProgress(const QUuid& transferID, const QString& line);
    void completeTransfer(const QUuid& transferID, const QString& successTitle);
    void failTransfer(const QUuid& transferID, const QString& message);

    // --- Hosting, review, CI, AI, analytics state ---
    // Filled by the GitHub, GitLab, review, CI, AI and analytics features; none of it is saved.

    // GitHub account and pull requests
    KELVO_STORE_PROPERTY(std::optional<GitHubUser>, githubUser, GithubUser, std::nullopt)
    KELVO_STORE_PROPERTY(QList<GitHubRepository>, githubUserRepos, GithubUserRepos, {})
    KELVO_STORE_PROPERTY(QList<GitHubOrganization>, githubOrganizations, GithubOrganizations, {})
    KELVO_STORE_PROPERTY(bool, isSigningInGitHub, IsSigningInGitHub, false)
    KELVO_STORE_PROPERTY(QList<GitHubPullRequest>, pullRequests, PullRequests, {})
    // The state filter of the pull-request list: "open", "closed" or "all".
    KELVO_STORE_PROPERTY(QString, prFilterState, PrFilterState, QStringLiteral("open"))
    // The selected pull request's `id`, never its `number`.
    KELVO_STORE_PROPERTY(std::optional<qint64>, selectedPRID, SelectedPRID, std::nullopt)
    KELVO_STORE_PROPERTY(QList<GitHubCheckRun>, selectedPRCheckRuns, SelectedPRCheckRuns, {})
    KELVO_STORE_PROPERTY(bool, isLoadingPRs, IsLoadingPRs, false)
    KELVO_STORE_PROPERTY(bool, isCreatePRSheetPresented, IsCreatePRSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isCreateGitHubRepoSheetPresented, IsCreateGitHubRepoSheetPresented, false)

    // --- GitHub session, pull requests and repository creation (WorkspaceStore+GitHubSession.cpp,
    // +GitHubPullRequests.cpp, +GitHubRepositories.cpp) ---
    // The library header's choices for both hosting tabs (GitHub and GitLab): visibility 0 all, 1 public,
    // 2 private; whether a quick clone uses the SSH address. Not saved.
    KELVO_STORE_PROPERTY(int, githubVisibilityFilter, GithubVisibilityFilter, 0)
    KELVO_STORE_PROPERTY(bool, githubUseSSH, GithubUseSSH, true)

public:
    // The one GitHub client of the store. Tests point it (and the `gh` paths) at local stand-ins.
    const GitHubService& githubService() const { return m_githubService; }
    void setGitHubService(const GitHubService& service) { m_githubService = service; }
    void setGHCandidatePaths(const QStringList& paths) { m_ghCandidatePaths = paths; }
    // The GitHub repository of the active repository's origin; none without one.
    std::optional<GitHubRepoIdentifier> activeGitHubRepository() const;

    // Sign-in with a pasted token (trimmed; a blank one does nothing) or the `gh` tool's token; both raise
    // `isSigningInGitHub` until they end. Every sign-in ends in completeGitHubSignIn, which proves the
    // token by reading the account, stores it, loads the account's lists and reports with a toast.
    void signInGitHubWithToken(const QString& token);
    void signInGitHubWithGHCLI();
    QFuture<void> completeGitHubSignIn(const QString& token);
    // Removes the token and the session's state; a sign-in or restore still waiting ends without writing.
    void signOutGitHub();
    // Rebuilds the session from the stored token at start, silently.
    QFuture<void> restoreGitHubSessionOnLaunch();

    // Pull requests of the active repository. Each acts on the repository (and pull request) it was
    // started for, even when another becomes active meanwhile.
    void selectPullRequest(const GitHubPullRequest& pullRequest);
    void checkoutPullRequestBranch(const GitHubPullRequest& pullRequest);
    void mergePullRequest(const GitHubPullRequest& pullRequest, GitHubMergeMethod method);
    void createPullRequest(const QString& title, const QString& body, const QString& baseBranch, bool draft);

    // Creates a repository on GitHub (for `organization`, else the user), then either makes it the origin
    // of the active repository and pushes its branch there (and reloads that repository), or clones it into
    // `destinationParent` and adds the clone to the library in `logicalFolderID` as chosen when the work
    // started (none: ungrouped). Reports with a toast; the future finishes once it has.
    QFuture<void> createGitHubRepository(const QString& name, const QString& description, bool isPrivate,
                                         const std::optional<QString>& organization, bool useSSH,
                                         const QString& destinationParent, const std::optional<QUuid>& logicalFolderID,
                                         bool publishActiveLocalRepo);

private:
    // The account, its repositories and organisations read with `token` and written into the session,
    // unless a sign-out happened since `generation`. Returns whether the session was written.
    // Reads the account's repositories and organisations together and applies each when it arrives, unless
    // a sign-out happened since `generation`; a failed read empties its list when `emptyOnFailure`, else
    // keeps it.
    QFuture<void> loadGitHubAccountLists(const QString& token, quint64 generation, bool emptyOnFailure);
    // After a sign-in or restore: the active repository's pull requests, when it is on GitHub.
    QFuture<void> refreshPullRequestsAfterSignIn();
    QFuture<void> loadChecksForPR(const GitHubPullRequest& pullRequest);

    GitHubService m_githubService{};
    QStringList m_ghCandidatePaths = GitHubService::ghCandidatePaths();
    // Counts sign-outs, so an answer that arrives after one is dropped.
    quint64 m_githubSessionGeneration = 0;
    LoadTickets m_pullRequestLoads;
    LoadTickets m_checkRunLoads;

    // GitLab account and merge requests
    KELVO_STORE_PROPERTY(std::optional<GitLabUser>, gitlabUser, GitlabUser, std::nullopt)
    KELVO_STORE_PROPERTY(QList<GitLabProject>, gitlabProjects, GitlabProjects, {})
    KELVO_STORE_PROPERTY(QList<GitLabGroup>, gitlabGroups, GitlabGroups, {})
    KELVO_STORE_PROPERTY(bool, isSigningInGitLab, IsSigningInGitLab, false)
    KELVO_STORE_PROPERTY(QList<GitLabMergeRequest>, mergeRequests, MergeRequests, {})
    // GitLab's word for open merge requests differs from GitHub's.
    KELVO_STORE_PROPERTY(QString, mrFilterState, MrFilterState, QStringLiteral("opened"))
    // The selected merge request's `id`, never its `iid`.
    KELVO_STORE_PROPERTY(std::optional<qint64>, selectedMRID, SelectedMRID, std::nullopt)
    KELVO_STORE_PROPERTY(QList<GitLabPipeline>, selectedMRPipelines, SelectedMRPipelines, {})
    KELVO_STORE_PROPERTY(bool, isLoadingMRs, IsLoadingMRs, false)
    KELVO_STORE_PROPERTY(bool, isCreateMRSheetPresented, IsCreateMRSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isCreateGitLabProjectSheetPresented, IsCreateGitLabProjectSheetPresented, false)

    // AI pre-commit review
    KELVO_STORE_PROPERTY(bool, isAIReviewSheetPresented, IsAIReviewSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isRunningAIReview, IsRunningAIReview, false)
    KELVO_STORE_UNCOMPARED_PROPERTY(std::optional<AICodeReviewResult>, aiReviewResult, AiReviewResult, std::nullopt)
    // Why the last review could not run (git's error when it could not produce the diff); none otherwise.
    KELVO_STORE_PROPERTY(std::optional<QString>, aiReviewFailure, AiReviewFailure, std::nullopt)

    // Repository analytics
    KELVO_STORE_PROPERTY(bool, isAnalyticsSheetPresented, IsAnalyticsSheetPresented, false)
    KELVO_STORE_UNCOMPARED_PROPERTY(std::optional<RepoAnalyticsSnapshot>, analyticsSnapshot, AnalyticsSnapshot,
                                    std::nullopt)
    KELVO_STORE_PROPERTY(bool, isLoadingAnalytics, IsLoadingAnalytics, false)

    // CI inspector and the sidebar's CI status
    KELVO_STORE_PROPERTY(bool, isCIInspectorSheetPresented, IsCIInspectorSheetPresented, false)
    KELVO_STORE_PROPERTY(QString, ciInspectorTitle, CiInspectorTitle, QStringLiteral("CI / Pipelines"))
    KELVO_STORE_PROPERTY(QList<CIPipelineRunInfo>, ciPipelineRuns, CiPipelineRuns, {})
    KELVO_STORE_PROPERTY(std::optional<qint64>, selectedCIRunID, SelectedCIRunID, std::nullopt)
    KELVO_STORE_PROPERTY(QList<CIJobInfo>, ciJobs, CiJobs, {})
    KELVO_STORE_PROPERTY(std::optional<qint64>, selectedCIJobID, SelectedCIJobID, std::nullopt)
    // The selected job's log, or the message shown in its place.
    KELVO_STORE_PROPERTY(QString, ciJobLogText, CiJobLogText, {})
    KELVO_STORE_PROPERTY(bool, isLoadingCI, IsLoadingCI, false)
    KELVO_STORE_PROPERTY(bool, isLoadingCILog, IsLoadingCILog, false)
    KELVO_STORE_PROPERTY(QList<CIPipelineRunInfo>, sidebarCIRuns, SidebarCIRuns, {})
    KELVO_STORE_PROPERTY(bool, isLoadingSidebarCI, IsLoadingSidebarCI, false)

    // --- Analytics and CI loads (WorkspaceStore+Analytics.cpp, +CIInspector.cpp, +SidebarCI.cpp) ---
    // (openRepositoryAnalytics, refreshRepositoryAnalytics, openCIInspector and the sidebar's CI operations
    // are declared with the sheet openers and entry points below.) Each result belongs to the repository
    // it was loaded for and is applied only while that repository and request are still current.
    // The repository whose figures `analyticsSnapshot` holds.
    KELVO_STORE_PROPERTY(std::optional<QUuid>, analyticsRepositoryID, AnalyticsRepositoryID, std::nullopt)

public:
    // Lists the runs of `headSHA` (none: the latest runs) of the inspector's repository, then selects the
    // first run. Messages (sign-in, no remote, failures) take the log's place in `ciJobLogText`.
    void loadCIRuns(const std::optional<QString>& headSHA);
    // Lists the run's jobs, then selects the first failed-like job (else the first).
    void selectCIRun(const CIPipelineRunInfo& run);
    // Loads the job's log, without terminal escape sequences.
    void selectCIJob(const CIJobInfo& job, CIPipelineRunInfo::Provider provider);
    // Re-runs the selected run (GitLab always retries the whole pipeline), then lists that run's commit.
    void rerunSelectedCIRun(bool failedJobsOnly);

private:
    // Where the inspector's lists came from: the repository and its hosting remote, read once when they
    // are loaded, so later requests address that repository even after another one became active.
    struct CIRepositoryTarget {
        QUuid repositoryID{};
        std::optional<GitHubRepoIdentifier> github{};
        std::optional<GitLabProjectIdentifier> gitlab{};
    };
    static CIRepositoryTarget ciTargetFor(const RepositoryItem& repository);
    // None when no repository of the library has that id.
    std::optional<CIRepositoryTarget> ciTargetForRepository(const std::optional<QUuid>& repositoryID) const;
    // Whether an inspector answer started under `ticket` may still be written: no newer request of its kind
    // began and the inspector still shows that repository.
    bool isCurrentCILoad(const LoadTickets& loads, const LoadTicket& ticket) const;
    void finishSidebarCILoad(const QUuid& repositoryID);

    LoadTickets m_analyticsLoads;
    int m_runningAnalyticsLoads = 0;
    // The repository the inspector's runs, jobs and log belong to.
    std::optional<QUuid> m_ciRepositoryID;
    LoadTickets m_ciRunLoads;
    LoadTickets m_ciJobLoads;
    LoadTickets m_ciLogLoads;
    int m_runningCIListLoads = 0;
    int m_runningCILogLoads = 0;
    // The repository `sidebarCIRuns` were loaded for; the runs ever listed there and their repositories.
    std::optional<QUuid> m_sidebarCIRepositoryID;
    QHash<QPair<int, qint64>, QUuid> m_sidebarCIRunRepositories;
    // At most one sidebar load per repository; a refresh meanwhile asks for one more when it ends.
    QSet<QUuid> m_sidebarCILoading;
    QSet<QUuid> m_sidebarCIReloadWanted;
    int m_runningSidebarCILoads = 0;

    // Inline review of pull and merge requests
    KELVO_STORE_PROPERTY(QList<PRChangedFile>, prChangedFiles, PrChangedFiles, {})
    KELVO_STORE_PROPERTY(QList<PRReviewComment>, prReviewComments, PrReviewComments, {})
    KELVO_STORE_PROPERTY(bool, isLoadingPRReview, IsLoadingPRReview, false)
    // One flag for comments, replies and verdicts of pull and merge requests alike.
    KELVO_STORE_PROPERTY(bool, isSubmittingReview, IsSubmittingReview, false)
    KELVO_STORE_PROPERTY(QList<PRChangedFile>, mrChangedFiles, MrChangedFiles, {})
    KELVO_STORE_PROPERTY(QList<PRReviewComment>, mrReviewComments, MrReviewComments, {})
    KELVO_STORE_UNCOMPARED_PROPERTY(std::optional<GitLabMRDiffRefs>, mrDiffRefs, MrDiffRefs, std::nullopt)
    KELVO_STORE_PROPERTY(bool, isLoadingMRReview, IsLoadingMRReview, false)

    // AI explanations
    KELVO_STORE_PROPERTY(bool, isAIExplainSheetPresented, IsAIExplainSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isLoadingAIExplain, IsLoadingAIExplain, false)
    KELVO_STORE_UNCOMPARED_PROPERTY(std::optional<AIExplainResult>, aiExplainResult, AiExplainResult, std::nullopt)
    // Why the last explanation could not run (git's error when the change could not be read); none otherwise.
    KELVO_STORE_PROPERTY(std::optional<QString>, aiExplainFailure, AiExplainFailure, std::nullopt)
    // Which request `prChangedFiles` (a pull request's `id`) and `mrChangedFiles` (a merge request's `id`)
    // were loaded for, set by their loaders; an explanation uses only files loaded for its own request.
    KELVO_STORE_PROPERTY(std::optional<qint64>, prChangedFilesPullRequestID, PrChangedFilesPullRequestID,
                         std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<qint64>, mrChangedFilesMergeRequestID, MrChangedFilesMergeRequestID,
                         std::nullopt)

    // --- Tool state and presentation flags ---
    // Lists loaded for one repository keep their values after another becomes active, until their feature
    // reloads them. `identityProfiles`, the one saved property among them, is declared with the core.

    // Library management and the folder and clone sheets
    KELVO_STORE_PROPERTY(std::optional<LogicalFolder>, editingFolder, EditingFolder, std::nullopt)
    KELVO_STORE_PROPERTY(bool, isNewFolderSheetPresented, IsNewFolderSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isCloneSheetPresented, IsCloneSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isScanRepositoriesSheetPresented, IsScanRepositoriesSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isAutoGroupSheetPresented, IsAutoGroupSheetPresented, false)

    // Conflict resolution and interactive rebase
    // Repository-relative path of the file open in the conflict resolver.
    KELVO_STORE_PROPERTY(std::optional<QString>, conflictResolverFilePath, ConflictResolverFilePath, std::nullopt)
    KELVO_STORE_UNCOMPARED_PROPERTY(std::optional<ConflictFileDocument>, activeConflictDocument,
                                    ActiveConflictDocument, std::nullopt)
    // The commit above which the interactive rebase is planned.
    KELVO_STORE_PROPERTY(std::optional<Commit>, interactiveRebaseBaseCommit, InteractiveRebaseBaseCommit,
                         std::nullopt)
    // The plan, oldest commit first.
    KELVO_STORE_PROPERTY(QList<InteractiveRebaseEntry>, interactiveRebaseEntries, InteractiveRebaseEntries, {})

    // Worktrees, LFS and bisect (`bisectState` is a core property: every refresh writes it)
    KELVO_STORE_PROPERTY(QList<WorktreeItem>, worktrees, Worktrees, {})
    KELVO_STORE_PROPERTY(bool, isWorktreesSheetPresented, IsWorktreesSheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isBisectSheetPresented, IsBisectSheetPresented, false)
    KELVO_STORE_UNCOMPARED_PROPERTY(GitLFSStatus, lfsStatus, LfsStatus, GitLFSStatus::unavailable())
    KELVO_STORE_PROPERTY(bool, isLFSSheetPresented, IsLFSSheetPresented, false)

    // Undo history, comparison, identities and SSH keys
    // Newest first, at most 25, for all repositories together.
    KELVO_STORE_PROPERTY(QList<GitUndoAction>, undoStack, UndoStack, {})
    KELVO_STORE_PROPERTY(bool, isUndoHistorySheetPresented, IsUndoHistorySheetPresented, false)
    KELVO_STORE_PROPERTY(bool, isCompareSheetPresented, IsCompareSheetPresented, false)
    KELVO_STORE_PROPERTY(QString, compareBaseRef, CompareBaseRef, {})
    KELVO_STORE_PROPERTY(QString, compareTargetRef, CompareTargetRef, {})
    // Changed files against the merge base rather than between the two tips.
    KELVO_STORE_PROPERTY(bool, compareUseThreeDot, CompareUseThreeDot, true)
    KELVO_STORE_UNCOMPARED_PROPERTY(std::optional<RefComparisonResult>, compareResult, CompareResult, std::nullopt)
    KELVO_STORE_PROPERTY(std::optional<QUuid>, selectedCompareFileID, SelectedCompareFileID, std::nullopt)
    KELVO_STORE_PROPERTY(QList<DiffHunk>, selectedCompareFileHunks, SelectedCompareFileHunks, {})
    KELVO_STORE_PROPERTY(bool, isLoadingComparison, IsLoadingComparison, false)
    KELVO_STORE_PROPERTY(RepoGitIdentity, activeRepoIdentity, ActiveRepoIdentity, RepoGitIdentity::empty())
    KELVO_STORE_PROPERTY(bool, isIdentityProfilesSheetPresented, IsIdentityProfilesSheetPresented, false)
    KELVO_STORE_PROPERTY(QList<SSHKeyInfo>, sshKeys, SshKeys, {})

    // Submodules, patches and hooks
    KELVO_STORE_PROPERTY(bool, isSubmodulesSheetPresented, IsSubmodulesSheetPresented, false)
    KELVO_STORE_PROPERTY(QList<SubmoduleDetail>, submoduleDetails, SubmoduleDetails, {})
    KELVO_STORE_PROPERTY(bool, isLoadingSubmodules, IsLoadingSubmodules, false)
    KELVO_STORE_PROPERTY(bool, isPatchArchiveSheetPresented, IsPatchArchiveSheetPresented, false)
    // The commit the patches sheet starts with; none: the newest loaded commit.
    KELVO_STORE_PROPERTY(std::optional<QString>, patchArchiveInitialCommitSHA, PatchArchiveInitialCommitSHA,
                         std::nullopt)
    KELVO_STORE_PROPERTY(bool, isHooksSheetPresented, IsHooksSheetPresented, false)
    KELVO_STORE_PROPERTY(QList<GitHookItem>, gitHooks, GitHooks, {})

    // Branch stacks and folder batch operations
    KELVO_STORE_PROPERTY(std::optional<LogicalFolder>, batchBranchTargetFolder, BatchBranchTargetFolder,
                         std::nullopt)
    KELVO_STORE_PROPERTY(bool, isRunningFolderBatch, IsRunningFolderBatch, false)
    // The per-repository outcomes of the last fetch, pull or branch batch, in folder order.
    KELVO_STORE_PROPERTY(QList<FolderBatchRepoResult>, lastFolderBatchResults, LastFolderBatchResults, {})
    KELVO_STORE_PROPERTY(bool, isStackedBranchesSheetPresented, IsStackedBranchesSheetPresented, false)
    // In the order of the walk from the trunk.
    KELVO_STORE_PROPERTY(QList<StackedBranchNode>, stackedBranchNodes, StackedBranchNodes, {})
    KELVO_STORE_PROPERTY(bool, isLoadingBranchStack, IsLoadingBranchStack, false)
    KELVO_STORE_PROPERTY(bool, isRestacking, IsRestacking, false)
    // The active repository's last restack run, step by step.
    KELVO_STORE_PROPERTY(QList<RestackStepResult>, restackResults, RestackResults, {})

public:

    // --- Git actions: staging, selections, history, composer ---
    // Staging, discarding and conflict side picks (WorkspaceStore+Staging.cpp). Each acts on the active
    // repository and returns at once; the outcome reaches the user through the refresh and a toast. Files
    // are named by their working-copy entry (a partially staged path has a staged and an unstaged one),
    // lines by the ids the diff viewer shows.
    void toggleStageFile(const QUuid& fileID);
    void stageAllFiles();
    void unstageAllFiles();
    // An unstaged entry loses its working-tree edits (an untracked file is deleted); a staged entry loses
    // its staged change in the index and the working tree, and keeps edits made on top of it.
    void discardFile(const FileChange& file);
    void stageSelectedLines(const QUuid& fileID, const QSet<QUuid>& lineIDs);
    void unstageSelectedLines(const QUuid& fileID, const QSet<QUuid>& lineIDs);
    void discardSelectedLines(const QUuid& fileID, const QSet<QUuid>& lineIDs);
    void toggleStageHunk(const QUuid& fileID, const QUuid& hunkID);
    void discardHunk(const QUuid& fileID, const QUuid& hunkID);
    void toggleSingleLine(const QUuid& fileID, const DiffLine& line);
    // Keeps one side of a conflicted file whole, worded for the user; git's side follows the operation in
    // progress when git runs.
    void resolveConflict(const FileChange& file, ConflictSide side);
    // Keeps one index stage whole: git's "ours" (:2) or "theirs" (:3), whatever the operation.
    void resolveConflictWithStage(const QString& path, bool oursStage);

    // Selections and diff loading (WorkspaceStore+Selections.cpp). The select operations set the
    // selection and start its load; the loaders write onto the records they loaded for, found again by
    // id. A loader's future finishes once its result is applied or dropped, and never holds an error: a
    // failed load changes nothing and says nothing. A result that arrives after a newer load of its kind
    // started, or after another repository became active, is dropped.
    void selectWorkingCopyFile(const QUuid& fileID);
    QFuture<void> loadDiffForSelectedWorkingCopyFile();
    void selectCommit(const QUuid& commitID);
    QFuture<void> loadDetailsForSelectedCommit();
    void selectCommitFile(const QUuid& fileID);
    void selectStash(const QUuid& stashID);
    QFuture<void> loadDetailsForSelectedStash();
    void selectStashFile(const QUuid& fileID);

    // History scope and paging (WorkspaceStore+History.cpp).
    // The commits the history column lists: a git search's results as they are, else the scoped or whole
    // history filtered by the search text.
    QList<Commit> filteredCommits() const;
    // Loads the history of the branch or tag chosen in the sidebar into `scopedCommits`, or drops the scope.
    QFuture<void> loadCommitsForSidebarSelection();
    // Asks for 250 more commits: a visible refresh, then the scoped history again when one is shown.
    void loadMoreCommits();

private:
    // Staging
    struct IndexOperationToast {
        QString title;
        QString symbol;
    };
    void runIndexOperation(const RepositoryItem& repository, std::function<void(const RepositoryActor&)> work,
                           std::optional<IndexOperationToast> success);
    // As runIndexOperation, for work that checks files out: git may finish it before its post-checkout hook
    // fails, and `work` then answers the hook's text, which the success toast carries as a warning.
    void runCheckoutIndexOperation(const RepositoryItem& repository,
                                   std::function<std::optional<QString>(const RepositoryActor&)> work,
                                   std::optional<IndexOperationToast> success);
    std::optional<FileChange> activeWorkingCopyFile(const QUuid& fileID) const;
    // Selections
    // The history shown, where the selected commit is looked for first: a git search's results, else the
    // scoped history, else the repository's.
    const QList<Commit>& activeCommitPool(const RepositoryItem& repository) const;
    std::optional<Commit> findCommit(const QUuid& commitID) const;
    void mutateCommit(const QUuid& commitID, const std::function<void(Commit&)>& change);
    // A commit's hunks are loaded once, unless `reloadHunks` asks again (after a change of the diff settings).
    QFuture<void> loadCommitFileDiff(const QUuid& commitID, const QUuid& fileID, bool reloadHunks = false);
    QFuture<void> loadDiffForStashFile(const QUuid& stashID, const QUuid& fileID);
    // The line counts of the files that the detail load `ticket` listed, read beside the chosen file's diff.
    QFuture<void> loadCommitLineCounts(const LoadTicket& ticket, const QUuid& commitID);
    QFuture<void> loadStashLineCounts(const LoadTicket& ticket, const QUuid& stashID);
    QFuture<void> loadComparisonLineCounts(const LoadTicket& ticket, const RefComparisonResult& comparison);
    LoadTickets m_workingCopyDiffLoads;
    LoadTickets m_commitDetailLoads;
    LoadTickets m_commitFileDiffLoads;
    LoadTickets m_stashDetailLoads;
    LoadTickets m_stashFileDiffLoads;
    // History
    LoadTickets m_scopedHistoryLoads;
    // Selects the commit `sha` in the whole history, loading one more page at a time while it is not there.
    void revealCommitInHistory(const QString& sha);

    // --- History search, bisect steps, exports and the new branch's start point ---
    // (WorkspaceStore+HistorySearch.cpp, +Bisect.cpp, +Exports.cpp; the bisect and export entry points
    // are declared with the sheet openers)
    // Raised while a bisect start, mark, skip or reset runs; another step asked for meanwhile is ignored.
    KELVO_STORE_PROPERTY(bool, isRunningBisectStep, IsRunningBisectStep, false)
    // Where the new-branch sheet starts its branch (a full SHA or a branch name); empty: HEAD. Set together
    // with `isNewBranchSheetPresented` by presentNewBranchSheet, emptied when the sheet closes.
    KELVO_STORE_PROPERTY(QString, newBranchStartPoint, NewBranchStartPoint, {})

public:
    // Runs the git search of the query in the current mode over every ref (at most 200 commits), holds its
    // results, selects the first and loads its details. The message mode, a blank query or no active
    // repository drop held results instead. A search git refuses is an error toast that leaves results and
    // selection as they were; a search that ends after a newer one started, after the held results were
    // dropped or after another repository became active is dropped. The future finishes once the outcome
    // is applied, dropped or reported.
    QFuture<void> executeHistorySearch();
    // Empties the query and drops held results; the mode and the selection stay.
    void clearPickaxeSearch();
    // Drops held results (and makes a running search late) without touching the query.
    void dropHistorySearchResults();
    // An empty start point: HEAD.
    void presentNewBranchSheet(const QString& startPoint);
    // Asks the person where to save a file; the view layer installs it. Without one, exports do nothing.
    void setSaveFileChooser(std::shared_ptr<SaveFileChooser> chooser);

private:
    static constexpr int historySearchLimit = 200;
    quint64 m_historySearchRequest = 0;
    std::shared_ptr<SaveFileChooser> m_saveFileChooser;
    // Bisect: one step at a time. A step's git output and the state read after it; the busy token, when
    // given, is held until the step is reported.
    struct BisectStepOutcome {
        QString output;
        BisectState state;
        std::optional<QString> hookWarning;  // the post-checkout hook failed after the step was done
    };
    void runBisectStep(std::function<BisectStepOutcome(const RepositoryActor&)> step,
                       std::function<ToastMessage(const QString& output)> successToast,
                       std::optional<GitOperationToken> busy);

public:

    // --- Commit composer (WorkspaceStore+Composer.cpp) ---
    // Commits the staged changes with the draft (or amends the latest commit), holding the busy flag until
    // it is reported. A blank summary, or nothing staged without amending, is refused with a toast.
    void commitStagedChanges();
    // Switches amending. Switching on puts the draft aside and fills a blank draft with the message of
    // HEAD's commit once git has read it; switching off puts the saved draft back.
    void setAmendEnabled(bool on);
    // The template for the next generated message: the selected one, else the first of the list, else
    // the first built-in one.
    CommitMessageTemplate selectedTemplate() const;
    // Appends a template with a trimmed, non-blank name and selects it; a blank short label takes the name.
    void addCommitTemplate(const QString& name, const QString& shortLabel, const QString& prompt);
    // Replaces the template of the same id; an unknown id changes nothing.
    void updateCommitTemplate(const CommitMessageTemplate& commitTemplate);
    // Removes the template unless it is the only one; a removed selection falls to the first template.
    void deleteCommitTemplate(const QUuid& id);

    // --- AI commit message (WorkspaceStore+AICommitMessage.cpp) ---
    // Fills the draft with a message for the active repository's changed files and staged diff, in the
    // selected template's style, written by the configured AI provider or else by the offline generator,
    // and says so with a toast. Does nothing while a generation runs; a clean working copy is refused with a
    // toast; a failed request is an error toast and leaves the draft as it was.
    void generateAICommitMessage();

private:
    // What the store itself last wrote into the commit box (HEAD's message when amending began, or a
    // generated message), for which repository, and the text each part held before. The box is one draft for
    // every repository, but that text belongs to the repository it was written for.
    struct AppFilledDraft {
        QUuid repositoryID;
        CommitMessageDraft filled;
        CommitMessageDraft earlier;
        bool byAmend = false;
    };
    // Writes `filled` into the box for `repositoryID`, remembering what it replaces (beneath an earlier
    // fill that is still shown, the person's own text).
    void fillCommitBox(const QUuid& repositoryID, const CommitMessageDraft& filled, bool byAmend);
    // Each part of the box that still holds exactly what the store wrote gets its earlier text back; a part
    // edited since is the person's and stays.
    void takeBackAppFilledDraft();
    // Before `nextRepositoryID` is shown (none: no repository): amending ends without putting the saved
    // draft back, and the store's own text leaves with the amend that asked for it or with its repository.
    void handOverCommitBox(const std::optional<QUuid>& nextRepositoryID);
    std::optional<AppFilledDraft> m_appFilledDraft;

    const AICommitMessageService m_aiService{};

public:
    // --- AI review, explanations and proposals (WorkspaceStore+AISettings.cpp, +AIReview.cpp,
    // +AIExplain.cpp, +AIProposals.cpp) ---
    // `runPreCommitAIReview`, `explainWorkingCopyDiff` and `explainCommit` are declared with the sheet openers.
    // Each operation reads the settings once, before it starts; a review or explanation that ends after a
    // newer one of its kind started is dropped, so a sheet never shows an older answer.

    // The effective AI settings (AIProviderSettings::effective) and the stored key, read now. The future is
    // fulfilled on the main thread once the keyring has answered.
    QFuture<AIRequestSettings> currentAISettings() const;
    // Open the explanation sheet busy and explain the request's changed files: those loaded for this
    // request, loading them first when the lists hold another request's (or none).
    void explainPullRequest(const GitHubPullRequest& pullRequest);
    void explainMergeRequest(const GitLabMergeRequest& mergeRequest);
    // A title and body for a request merging `headBranch` into `baseBranch` of the active repository, and a
    // toast saying who wrote it; none without an active repository, or when git rejects the branches (an
    // error toast then).
    QFuture<std::optional<GeneratedPRDescription>> generatePRDescriptionWithAI(const QString& baseBranch,
                                                                               const QString& headBranch);
    // A proposed merge of one conflict block; changes nothing.
    QFuture<AIConflictResolutionResult> resolveConflictBlockWithAI(const QString& filePath,
                                                                   const ConflictBlock& block);
    // The changed files and review comments of one pull or merge request (and, for a merge request, its
    // diff references), into the review lists with the request they belong to (WorkspaceStore+Review.cpp).
    QFuture<void> loadPRReviewDetails(const GitHubPullRequest& pullRequest);
    QFuture<void> loadMRReviewDetails(const GitLabMergeRequest& mergeRequest);

private:
    // Calls `continuation` on the main thread with the current settings, unless the store is gone by then.
    void withCurrentAISettings(std::function<void(const AIRequestSettings&)> continuation);
    // Opens the explanation sheet busy and returns the explanation's ticket.
    LoadTicket beginExplanation();
    // Explains `rawDiff` off the main thread and shows the result, unless a newer explanation started.
    void finishExplanation(const LoadTicket& ticket, const QString& title, const QString& metadata,
                           const QString& rawDiff, const AIRequestSettings& settings);
    // Ends the explanation with why its change could not be read, unless a newer explanation started.
    void failExplanation(const LoadTicket& ticket, const QString& why);
    // The explanation of a request's files, once `load` has made sure the store holds them.
    void explainRequestFiles(const QString& title, const QString& metadata, QFuture<void> load,
                             std::function<QList<PRChangedFile>()> filesOfRequest);
    LoadTickets m_aiReviewRuns;
    LoadTickets m_aiExplanations;

public:

    // --- Git actions: branches, commits, tags, stashes, remotes, inspectors, external apps ---

    // --- Branches (WorkspaceStore+Branches.cpp) ---
    // Typed names (create, rename) are trimmed and their spaces become hyphens; a blank name does nothing.
    // Checkout, delete (with a known tip) and merge leave an undo record; merge and rebase reload the
    // repository also when they fail, so a stop on conflicts is on screen before the error toast.
    // The future finishes once the checkout is reported (after its refresh).
    QFuture<void> checkoutBranch(const Branch& branch);
    // Starts at `startPoint` (a full SHA or a branch name) when given, else at HEAD.
    void createBranch(const QString& name, bool checkout, const std::optional<QString>& startPoint = std::nullopt);
    void deleteBranch(const Branch& branch, bool force);
    void renameBranch(const Branch& branch, const QString& newName);
    // On the branch's remote, "origin" when it names none, by the name the remote gives it; nothing happens
    // for a remote-tracking branch that follows no branch there.
    void deleteRemoteBranch(const Branch& branch);
    // Merges `revision` into the checked-out branch: a local branch's name, which git is asked how to read,
    // or any other revision in full ("refs/remotes/origin/x", a full hash). Toasts name it plainly.
    void mergeBranch(const QString& revision);
    // Rebases the checked-out branch onto `revision`, given as to mergeBranch.
    void rebaseOnto(const QString& revision);
    // A branch row's drop: `draggedText` is the dragged row's branch id. Accepted (the prompt set) when it
    // names another local branch of the active repository.
    bool dropBranch(const QString& draggedText, const Branch& target);
    // The answers to `branchDropPrompt`: both act on the checked-out branch and clear the prompt.
    // Cancelling is assigning none.
    void mergeDroppedBranch();
    void rebaseOntoDroppedBranch();

    // --- Commits and tags (WorkspaceStore+CommitsAndTags.cpp) ---
    // Cherry-pick and revert reload the repository also when they fail, so an operation git left in
    // progress is on screen before the error toast.
    void cherryPickCommit(const Commit& commit);
    void revertCommit(const Commit& commit);
    void checkoutCommit(const Commit& commit);
    void performReset(const Commit& commit, GitResetMode mode);
    // Puts the commit's mail-formatted patch on the clipboard as plain text.
    void copyCommitPatch(const Commit& commit);
    // A lightweight tag at `at`, or an annotated one when `message` is not blank; a blank name does nothing.
    void createTag(const QString& name, const QString& message, const QString& at);
    void deleteTag(const TagItem& tag);
    // To "origin", as an ordinary run: no transfer record, no reload.
    void pushTag(const TagItem& tag);

    // --- Stashes (WorkspaceStore+Stashes.cpp) ---
    // Light actions: no busy flag, no undo record, no selection set. A chosen stash is acted on only while
    // its stash@{n} still names the same stash commit; when the list changed meanwhile nothing is done, the
    // repository is reloaded and a toast says so.
    // Refused with a toast when the last refresh found no changed path.
    void createStash(const QString& message, bool includeUntracked);
    void applyStash(const StashEntry& stash, bool pop);
    // The toolbar's button: applies (or pops) the newest stash; a toast when there is none.
    void popLatestStash(bool pop);
    void dropStash(const StashEntry& stash);
    // Stashes the file's path alone, untracked content included.
    void stashSingleFile(const FileChange& file);

    // --- Remotes (WorkspaceStore+Remotes.cpp) ---
    // Fetch, pull and push run as tracked transfers (runTrackedTransfer). A push goes where git's own
    // configuration sends it.
    // `action` is "Fetch", "Pull", "PullRebase" or "Push", compared exactly; any other text does nothing.
    void performRemoteAction(const QString& action);
    // The push after the user chose between a force push with lease and an unconditional one.
    void performConfirmedForcePush(bool withLease);
    // Without a remote, git pulls by its own configuration and `branch` is not passed either.
    void pullWithOptions(const QString& remote, const std::optional<QString>& branch, bool rebase, bool ffOnly);
    // Without a remote, git pushes by its own configuration and `branch` is not passed either.
    void pushWithOptions(const QString& remote, const QString& branch, bool setUpstream, bool forceWithLease,
                         bool pushTags);
    // Changing the remotes: the list is reloaded, then the repository, then a toast reports; a failure
    // (git's refusal, or a name or URL that would be read as an option) is an error toast, nothing reloaded.
    // The typed name and URL lose their surrounding spaces and tabs.
    void addRemote(const QString& name, const QString& url);
    void removeRemote(const QString& name);
    // The typed URL loses its surrounding spaces and tabs.
    void updateRemoteURL(const QString& name, const QString& url);

    // --- Undo history (WorkspaceStore+UndoHistory.cpp); `undoStack` itself sits with the tool state ---
    static constexpr qsizetype undoHistoryLimit = 25;
    // Puts the record first; the oldest falls off beyond the limit. A record that names no repository is
    // taken as made in the active one.
    void recordUndoAction(const GitUndoAction& action);
    // Takes the newest record off the stack and reverses its action in the active repository, or, with no
    // record, undoes git's last move through the reflog. A record made in another repository is dropped
    // without running git. The record stays removed whether or not its reversal succeeds.
    void performSmartUndo();

    // --- Ref comparison, identity profiles and SSH keys (WorkspaceStore+Compare.cpp, +Identity.cpp,
    // +SSHKeys.cpp); `openCompareSheet` is declared with the sheet openers ---
    // Compares the trimmed `compareBaseRef` and `compareTargetRef` in the mode `compareUseThreeDot`; nothing
    // when either is blank. The result selects its first changed file and loads its hunks before
    // `isLoadingComparison` drops; a failure (an unknown ref, no merge base) is an error toast that keeps the
    // earlier result. Only the latest comparison is stored.
    void runComparison();
    // Selects `file` of the stored comparison and loads its hunks into `selectedCompareFileHunks`, between
    // the commits that comparison resolved; only the latest selection's hunks are kept. Another file starts
    // with no hunks, read until its load ends (`isLoadingDiff`); the same file read again keeps its own.
    QFuture<void> loadCompareDiff(const FileChange& file);
    // The refs the compare menus offer: local branches, remote branches ("origin/" for one without a
    // remote), then tags, as the active repository lists them; empty without one.
    QStringList availableCompareRefs() const;
    // Profiles are saved with the workspace at once. Deleting one also clears every folder default naming
    // it; updating an unknown profile or setting the default of an unknown folder does nothing.
    void addIdentityProfile(const GitIdentityProfile& profile);
    void updateIdentityProfile(const GitIdentityProfile& profile);
    void deleteIdentityProfile(const QUuid& profileID);
    void setFolderDefaultIdentity(const QUuid& folderID, const std::optional<QUuid>& identityID);
    // Reloads `sshKeys` from ~/.ssh; the last listing to finish wins.
    void refreshSSHKeys();
    // Creates an Ed25519 key pair without a passphrase in ~/.ssh, then reloads the list; a refused name or
    // a failed ssh-keygen is an error toast.
    void generateSSHKey(const QString& fileName, const QString& comment);

private:
    LoadTickets m_comparisonLoads;
    LoadTickets m_compareHunkLoads;
    // A reversal is under way: a second smart undo meanwhile does nothing.
    bool m_isReversingUndo = false;

public:

    // --- Inspectors and reflog undo (WorkspaceStore+Inspectors.cpp) ---
    // Shows the file inspector on the repository-relative `path` (tab 0 blame, any other the history) and
    // loads the blame at HEAD and the history of the path; a load that fails leaves its list empty. Only
    // the latest opening fills the lists.
    void openFileInspector(const QString& path, int tab);
    // Shows the reflog sheet and loads the reflog; the entries shown before are dropped first, so the sheet
    // never offers to restore a commit of another repository.
    void openReflogInspector();
    // Loads HEAD's 80 newest reflog entries into `reflogEntries`; a failure keeps the previous entries.
    QFuture<void> refreshReflog();
    // Takes HEAD back to where it was before its latest move in the reflog. A checkout is undone by
    // switching back to the branch (or detached commit) it left, so no branch is ever reset onto another
    // branch's commit; any other move resets the current branch (mixed) to its previous position, which
    // leaves the undone changes unstaged in the working tree.
    void undoLastGitAction();

    // --- Jumping from the file inspector to a commit (WorkspaceStore+History.cpp) ---
    // Shows the whole, unscoped history with the commit `sha` selected. A commit beyond the loaded pages
    // loads further pages until it is found or the history ends; one that is not in it says so in a toast.
    void jumpToCommit(const QString& sha);

    // --- External applications and ignore rules (WorkspaceStore+ExternalApps.cpp) ---
    // Opens the repository folder in the named application, or shows it in the file manager for "Finder".
    void openActiveRepoInExternalApp(const QString& appName);
    // The same with the application of "kelvo.preferredTerminal" or "kelvo.preferredMergeTool".
    void openActiveRepoInPreferredTerminal();
    void openActiveRepoInPreferredMergeTool();
    // Opens one working-copy file in the named application, or with none in the desktop's default one.
    void openFileInExternalEditor(const QString& path, const std::optional<QString>& appName);
    // Appends `pattern` (trimmed) to the ignore file at the repository root unless a line already holds it,
    // then reloads the repository. GitIgnorePatterns builds patterns that match one path only.
    void addIgnoreRule(const QString& pattern, IgnoreFileTarget target);
    // Replaces how applications are started; the desktop's own launcher until then.
    void setApplicationLauncher(std::shared_ptr<ApplicationLauncher> launcher);

private:
    // Inspectors
    LoadTickets m_fileInspectorLoads;
    LoadTickets m_reflogLoads;
    // External applications
    ApplicationLauncher& applicationLauncher();
    std::shared_ptr<ApplicationLauncher> m_applicationLauncher;

private:
    // How a plain git action in the repository `repositoryID` ends (WorkspaceStore+GitAction.h): run `work`
    // on the git pool; on success `onSuccess(result)` on the main thread, then the reload of that repository
    // (refreshChangedRepository) when asked, then the toast that `successToast(result)` builds; on failure
    // the reload when asked, then the error's description as an error toast. The user may have switched
    // repositories meanwhile: `onSuccess` touches the active repository's state only when it is still
    // `repositoryID`, and the toast names what the work read, not what is shown now.
    struct GitActionRefresh {
        bool afterSuccess = true;
        bool afterFailure = false;
    };
    template <typename Work, typename OnSuccess, typename SuccessToast>
    // The future finishes once the action is reported.
    QFuture<void> runGitAction(const QUuid& repositoryID, Work work, GitActionRefresh refresh, OnSuccess onSuccess,
                               SuccessToast successToast);
    QFuture<void> finishGitAction(const QUuid& repositoryID, bool refresh, std::function<ToastMessage()> toast);
    // The commit HEAD points at, read from git; none before the first commit or when git cannot be run.
    static std::optional<Commit> readHeadCommit(const RepositoryActor& actor);
    // Whether `repositoryID` is the repository shown now.
    bool isActiveRepository(const QUuid& repositoryID) const { return m_activeRepositoryID == repositoryID; }

    LoadTickets m_amendMessageLoads;

private:
    // Counts the continuations delivered to the store (see the destructor).
    bool event(QEvent* event) override;

    // Start-up
    void restoreWorkspace();
    // Refresh
    void configureWatcherAndRefreshActiveRepo();
    void stopFileWatcher();
    // Answers whether the snapshot was applied to the active repository.
    bool applyActiveSnapshot(const LoadTicket& ticket, const RepositorySnapshot& snapshot);
    // Shows the history of a repository opened without any yet, ahead of the rest of its snapshot.
    void applyFirstHistory(const LoadTicket& ticket, const QList<Commit>& commits);
    // What follows an applied snapshot: the selections' details, then the remote list.
    QFuture<void> reloadAfterActiveSnapshot();
    // Sets `isAwaitingActiveRepository` from the active repository's reloads.
    void followActiveRepositoryFirstLoad();
    // One repository's background summary, as refreshLibrarySummaries starts it; the future finishes once
    // the summary is applied, dropped or failed. The active repository is left to its own full load.
    QFuture<void> loadLibrarySummary(const QUuid& repositoryID);
    // Tabs
    void syncInitialSelectionsForActiveRepo();
    // Long operations
    void endGitOperation();

    // Runs the blocking git work of the store's operations, off the main thread.
    QThreadPool m_gitPool;
    // Loads the library's summaries, a few at a time, beside the operations' work.
    QThreadPool m_summaryPool;
    int m_runningGitOperationCount = 0;
    quint64 m_deliveredContinuationCount = 0;
    LoadTickets m_snapshotLoads;
    SnapshotOrder m_snapshotOrder;
    // Summaries queued or running, per repository: showing the library again adds none beside them.
    QHash<QUuid, int> m_librarySummariesUnderway;
    LoadTickets m_remoteLoads;

    // --- Repositories whose folder is missing (WorkspaceStore+Startup.cpp, +RemoveRepository.cpp) ---
    // A repository whose folder was missing at start (an unmounted disk, a renamed parent folder) stays in
    // `repositories` at its place and in every save, marked here so the library can show it as missing. It
    // is not restored as a tab or the active repository and gets no background summary. Adding its folder
    // again, or a successful load of it, takes the mark away.
    KELVO_STORE_PROPERTY(QSet<QUuid>, missingRepositoryIDs, MissingRepositoryIDs, {})
private:
    QFuture<void> m_libraryFolderCheck;
public:
    bool isRepositoryMissing(const QUuid& repositoryID) const { return m_missingRepositoryIDs.contains(repositoryID); }
    // Looks whether each library repository's folder is there, off the main thread (one existence test per
    // folder, no git): a folder that has gone is marked missing, one that is back loses the mark and is
    // read again. While one look is underway, asking again returns it. (WorkspaceStore+LibraryFolderCheck.cpp)
    QFuture<void> checkLibraryFolders();
    // Takes the repository out of the library (its files stay on disk), its tab and its actor; the active
    // one hands over to the first remaining tab, else to the first repository whose folder is there, else
    // the library is shown. Saves and reports with a toast; an unknown id does nothing.
    void removeRepositoryFromWorkspace(const QUuid& repositoryID);

    // --- Library folders and cloning (WorkspaceStore+LibraryFolders.cpp, +Clone.cpp) ---
public:
    // A blank name (after trimming) does nothing. The folder is appended, shown in the library, saved and
    // reported with a toast; name and subtitle are stored trimmed.
    void createLogicalFolder(const QString& name, const QString& subtitle, const QString& symbolName, FolderTint tint);
    // Replaces name, subtitle, symbol and tint of the folder with that id; a blank name or an unknown id
    // does nothing.
    void updateLogicalFolder(const QUuid& id, const QString& name, const QString& subtitle, const QString& symbolName,
                             FolderTint tint);
    // Removes the folder; its repositories stay in the library, in no folder. Saves and toasts even for an
    // unknown id.
    void deleteLogicalFolder(const QUuid& id);

    // Clones `remoteURL` (trimmed; blank does nothing) into `destinationParent`/`folderName` with the busy
    // flag raised, then adds the clone as addRealLocalRepository does, filed in `logicalFolderID` as chosen
    // when the clone started (none: ungrouped, whatever the library shows by then). A directory name that
    // is not one folder name (CloneDestination.h) is refused with an error toast before git runs. The
    // future finishes once the outcome is reported.
    QFuture<void> cloneRepository(const QString& remoteURL, const QString& destinationParent,
                                  const QString& folderName, const std::optional<QUuid>& logicalFolderID);
    // Creates `folder` (and its missing parents), runs `git init -b main` in it and adds it as
    // addRealLocalRepository does, into `logicalFolderID` (none: no folder). A failure is an error toast
    // and adds nothing. The folder chooser that asks for `folder` is the UI's (InitNewRepositoryPanel.h).
    QFuture<void> initNewLocalRepository(const QString& folder, const std::optional<QUuid>& logicalFolderID);
    // The folders in the order `folderSortOrder` asks for: stored order for manual, else a stable sort by
    // name (localized, case-insensitive), by repository count or by the newest activity of their
    // repositories, ties by name.
    QList<LogicalFolder> displayedLogicalFolders() const;
    // Asks git for the top-level folder of the repository holding `folder`; opens it when the library has it
    // already, otherwise puts it first in the library (in `logicalFolderID`, else the folder the library
    // shows at the call, else none), saves and opens it. Reports with a toast; the future finishes after
    // the report with the outcome, so callers (clone, hosting services, worktrees) can tell success from
    // failure.
    QFuture<AddRepositoryOutcome> addRealLocalRepository(const QString& folder,
                                                         const std::optional<QUuid>& logicalFolderID);

    // Starts background summaries of these repositories (ids not in the library are dropped), at most four
    // loading at once; each result is applied in place when it arrives, unless that repository is active
    // now or a newer load of it began. (WorkspaceStore+Refresh.cpp)
    void refreshLibrarySummaries(const QList<QUuid>& repositoryIDs);

    // --- Adding scanned repositories and grouping the library (WorkspaceStore+ScannedRepositories.cpp,
    //     +AutoGroup.cpp) ---
    // The standardised, "~"-expanded paths of the library's repositories, each also in its link-resolved
    // form, so a hit is recognised whichever way its folder was reached.
    QSet<QString> canonicalLocalPathsSet() const;
    // Adds the hits that are not in the library yet, filed as `assignment` says, without running git or
    // opening anything; sorts the library by name, saves, starts their summaries and reports with a toast.
    void addScannedRepositories(const QList<DiscoveredRepository>& hits, const ScanFolderAssignmentMode& assignment);
    // Proposed folders for the library (AutoGroupProposals.h); reads the library, changes nothing.
    QList<AutoGroupProposal> computeAutoGroupProposals(AutoGroupStrategy strategy, bool onlyUngrouped,
                                                       int minRepoCount) const;
    // Files each proposal's repositories into the folder of its name (found ignoring case, else created),
    // saves and reports with one toast.
    void applyAutoGroupProposals(const QList<AutoGroupProposal>& proposals);

private:
    // The library folder a repository added now goes in: `chosen`, else the folder the library shows.
    std::optional<QUuid> folderForAddedRepository(const std::optional<QUuid>& chosen) const;
    // As addRealLocalRepository, filed in exactly `logicalFolderID` (none: no folder).
    QFuture<AddRepositoryOutcome> addLocalRepositoryIntoFolder(const QString& folder,
                                                               const std::optional<QUuid>& logicalFolderID);
    AddRepositoryOutcome addValidatedRepository(const QString& topLevelFolder,
                                                const std::optional<QUuid>& logicalFolderID);

    // --- Sheet openers (WorkspaceStore+SheetOpeners.cpp) ---
    // The menus open these sheets through their features' openers. Until a feature arrives, its opener
    // here only presents the sheet; the feature's own opener, which also loads what the sheet shows,
    // replaces it.
public:
    void runPreCommitAIReview();
    void explainWorkingCopyDiff();
    void openWorktreesManager();
    void openLFSManager();
    // None for either ref: the feature's default refs.
    void openCompareSheet(const std::optional<QString>& baseRef, const std::optional<QString>& compareRef);
    void openStackedBranchesSheet();
    void openSubmodulesManager();
    // The sheet starts at `commitSHA`; none: at the newest loaded commit.
    void openPatchArchiveSheet(const std::optional<QString>& commitSHA);
    void openHooksManager();
    void openRepositoryAnalytics();
    // None for the title: the feature names the inspector after the repository's host.
    void openCIInspector(const std::optional<QString>& headSHA, const std::optional<QString>& title);

    // Entry points several views call into features that are built beside them. Each one's feature file
    // replaces its least form here.
    // Bisect: marks the bad and good refs and starts; marks the checked-out commit; skips it; ends it.
    void startBisect(const QString& badRef, const QString& goodRef);
    void markBisect(bool good);
    void skipBisectCommit();
    void resetBisect();
    // Asks where to save, then writes the commit's patch or an archive ("zip" or "tar.gz") of the ref.
    void exportCommitPatch(const QString& sha);
    void exportRepositoryArchive(const QString& ref, const QString& format);
    // Presents the explanation sheet and explains the commit; a merge commit by what it brought to its first
    // parent.
    void explainCommit(const QString& sha);
    // Presents the interactive-rebase planner above `onto`.
    void openInteractiveRebase(const Commit& onto);
    // Presents the conflict resolver on a repository-relative path.
    void openConflictResolver(const QString& path);
    // Continue or abort the merge, rebase, cherry-pick or revert in progress.
    void continueActiveGitOperation();
    void abortActiveGitOperation();
    // The identity profile the active repository's folder asks for, whether git's identity differs from
    // it, and writing a profile into the active repository's configuration.
    std::optional<GitIdentityProfile> expectedIdentityForActiveRepo() const;
    bool hasIdentityMismatchForActiveRepo() const;
    void applyIdentityProfileToActiveRepo(const GitIdentityProfile& profile);
    // The reloads behind the sidebar's tool buttons: the branch stack, the submodules, the hooks, the
    // analytics, and the sidebar's CI runs with their inspector and re-runs.
    void refreshBranchStack();
    void refreshSubmoduleDetails();
    void updateSubmodules(bool recursive, bool remote);
    void refreshGitHooks();
    void refreshRepositoryAnalytics();
    void refreshSidebarCIStatus();
    void openSidebarCIRun(const CIPipelineRunInfo& run);
    void rerunSidebarCIRun(const CIPipelineRunInfo& run, bool failedOnly);
    // The library's folder and favourite operations: recolour, re-icon and reorder folders (a direction of
    // -1 moves up, +1 down; offsets are positions in the displayed order), file a repository into a folder
    // (none: out of every folder), the repositories that pass the library's filter and search in library
    // order, and flip a favourite. (WorkspaceStore+LibraryFolders.cpp)
    void updateLogicalFolderTint(const QUuid& id, FolderTint tint);
    void updateLogicalFolderSymbol(const QUuid& id, const QString& symbolName);
    void moveLogicalFolder(const QUuid& id, int direction);
    void moveLogicalFolders(const QList<int>& fromOffsets, int toOffset);
    void assignRepository(const QUuid& repositoryID, const std::optional<QUuid>& folderID);
    QList<RepositoryItem> filteredLibraryRepositories() const;
    void toggleFavorite(const QUuid& repositoryID);
    // The library repository that is the given hosted repository or project, if any.
    std::optional<RepositoryItem> localRepository(const GitHubRepository& repository) const;
    std::optional<RepositoryItem> localRepository(const GitLabProject& project) const;

private:
    // The position of the folder with that id in `logicalFolders`, or -1.
    qsizetype indexOfFolder(const QUuid& id) const;
    // Before a move under an automatic order: that order becomes the manual one. Whether it switched.
    bool freezeDisplayedFolderOrder();
    void showManualSortToast();

public:
    // Batches over one library folder's repositories, one after another: fetch, pull the clean ones, open
    // them all as tabs.
    void batchFetchFolder(const LogicalFolder& folder);
    void batchPullCleanReposInFolder(const LogicalFolder& folder);
    void openAllReposInFolderAsTabs(const LogicalFolder& folder);
    // Reload the signed-in account's repository (GitHub) and project (GitLab) lists; nothing without a token.
    QFuture<void> refreshGitHubRepositories();
    QFuture<void> refreshGitLabProjects();

    // --- GitLab session, merge requests and projects (WorkspaceStore+GitLabSession.cpp,
    // +MergeRequests.cpp, +GitLabProjects.cpp) ---
    // Each reads the token and the instance address afresh and reports its outcome by toast; none fails to
    // its caller. `refreshGitLabProjects`, `refreshMergeRequests` and `localRepository(const GitLabProject&)`
    // are declared with the entry points above.
public:
    // Loads the stored session without a word: nothing without a token, and a failure keeps the token.
    QFuture<void> restoreGitLabSessionOnLaunch();
    // Checks the token (trimmed; blank does nothing) against the instance `baseURL` first, and only when
    // GitLab accepts it stores both and loads the session. A refused token leaves the stored token and
    // instance as they were.
    QFuture<void> signInGitLab(const QString& token, const QString& baseURL);
    // As signInGitLab, with the token of the glab tool's login on the instance's host.
    QFuture<void> signInGitLabUsingGLabCLI(const QString& baseURL);
    // Removes the token and clears the account, its lists and the merge requests.
    void signOutGitLab();
    // The GitLab project the active repository's "origin" names on the configured instance.
    std::optional<GitLabProjectIdentifier> activeGitLabProject() const;
    void selectMergeRequest(const GitLabMergeRequest& mergeRequest);
    // Fetches, then checks out the merge request's source branch; a fork's branch, which no remote branch
    // holds at the request's head, is fetched from the request's head ref into its own branch.
    void checkoutMergeRequestBranch(const GitLabMergeRequest& mergeRequest);
    QFuture<void> mergeSelectedMergeRequest(bool squash, bool removeSourceBranch);
    // Futures hold whether the request or project was created (and cloned or published), so a sheet closes
    // only on success.
    QFuture<bool> createMergeRequest(const QString& title, const QString& description, const QString& sourceBranch,
                                     const QString& targetBranch, bool removeSourceBranch, bool squash);
    // Creates the project (name and description trimmed; a blank name does nothing), then publishes the
    // repository active at the call to it (and reloads that repository), or clones it into
    // `destinationParent` and adds the clone to the library in `logicalFolderID` as chosen when the work
    // started (none: ungrouped).
    QFuture<bool> createGitLabProject(const QString& name, const QString& description, const QString& visibility,
                                      std::optional<qint64> namespaceID, bool useSSH,
                                      const QString& destinationParent, const std::optional<QUuid>& logicalFolderID,
                                      bool publishActiveLocalRepo);

private:
    QFuture<void> loadGitLabSession(const QString& token, const QString& baseURL, bool silent, bool storeOnSuccess);
    QFuture<bool> publishToGitLabProject(const RepositoryItem& repository, const GitLabProject& project,
                                         const QString& remoteURL, GitOperationToken busy);
    QFuture<bool> cloneGitLabProject(const GitLabProject& project, const QString& remoteURL,
                                     const QString& destinationParent, const std::optional<QUuid>& logicalFolderID,
                                     GitOperationToken busy);
    void clearMergeRequests();
    LoadTickets m_mergeRequestLoads;
    // The project whose merge requests `mergeRequests` holds; a merge acts only while it is still active.
    std::optional<GitLabProjectIdentifier> m_mergeRequestsProject;

    // --- Inline review of pull and merge requests (WorkspaceStore+Review.cpp) ---
    // (loadPRReviewDetails and loadMRReviewDetails are declared with the AI explanations above.)
    // Each operation acts on the hosting project of the active repository with the stored token and
    // returns silently without either. A load fills the lists only while its repository is active, its
    // request is still the selected one and no newer load of its provider started; its loading flag stays
    // up until the newest load ends. The posts and submits raise `isSubmittingReview` while any of them
    // runs, report with a toast, and their futures hold whether the comment or verdict was sent, so a
    // pane can give a failed text back to its author.
public:
    // A blank body (after trimming) sends nothing; a reply (`inReplyToID`) carries the body alone.
    QFuture<bool> postPRInlineComment(const GitHubPullRequest& pullRequest, const QString& path, int line,
                                      const QString& side, const QString& body,
                                      const std::optional<qint64>& inReplyToID);
    QFuture<bool> submitPRReview(const GitHubPullRequest& pullRequest, PRReviewVerdict verdict, const QString& body);
    // Sends nothing unless the diff references were loaded with this very merge request.
    QFuture<bool> postMRInlineComment(const GitLabMergeRequest& mergeRequest, const QString& path, int line,
                                      const QString& side, const QString& body,
                                      const std::optional<QString>& discussionID);
    QFuture<bool> submitMRReview(const GitLabMergeRequest& mergeRequest, PRReviewVerdict verdict,
                                 const QString& body);

private:
    // Another repository became active: its review is not the one in the lists.
    void clearReviewLists();
    // The review lists of the shown request may be replaced by what was read for `requestID`.
    bool isShownPullRequest(const QUuid& repositoryID, qint64 requestID) const;
    bool isShownMergeRequest(const QUuid& repositoryID, qint64 requestID) const;
    // The newest load of each provider; only it fills the lists and lowers the loading flag.
    quint64 m_latestPRReviewLoad = 0;
    quint64 m_latestMRReviewLoad = 0;
    int m_reviewSubmissionCount = 0;
    // --- Branch stacks and folder batches (WorkspaceStore+BranchStacks.cpp, +FolderBatches.cpp) ---
    // (openStackedBranchesSheet, refreshBranchStack and the folder batches are declared with the entry
    // points above.)
public:
    // Rebases every branch of the detected stack onto its parent, parents first, and returns to the branch
    // that was checked out; refused while the working tree has changes to tracked files.
    void restackAllBranches();
    // Pushes every branch of the detected stack but the trunk with a lease, in stack order.
    void pushStackedBranchesWithLease();
    // Switches the chosen repositories of the folder to one branch, one after another, creating it where
    // allowed and missing everywhere; the future holds one result per repository, in folder order.
    QFuture<QList<FolderBatchRepoResult>> batchBranchOperationInFolder(const LogicalFolder& folder,
                                                                       const QSet<QUuid>& repoIDs,
                                                                       const QString& branchName,
                                                                       bool createIfMissing);

private:
    // Whether `stackedBranchNodes` were detected for the active repository (restack and push refuse others).
    bool stackBelongsToActiveRepository() const;
    // Raise `isLoadingBranchStack` and `isRunningFolderBatch` until the token (and every copy) is gone.
    // Counted like beginGitOperation(), so one detection or batch ending never lowers the flag of another
    // still running.
    GitOperationToken beginBranchStackDetection();
    GitOperationToken beginFolderBatch();
    // Stores the results and reloads each repository the batch ran in (refreshChangedRepository); `report`
    // runs once the shown one among them is reloaded, then the batch ends.
    QFuture<void> finishFolderBatch(const QList<QUuid>& repositoryIDs, const QList<FolderBatchRepoResult>& results,
                                    std::function<void()> report);

    LoadTickets m_branchStackLoads;
    std::optional<QUuid> m_branchStackRepositoryID;
    // The last restack run's steps of each repository; `restackResults` shows the active repository's.
    QHash<QUuid, QList<RestackStepResult>> m_restackLogs;
    void showActiveRestackLog();
    int m_runningBranchStackDetections = 0;
    int m_runningFolderBatches = 0;

    // --- Worktrees and Git LFS (WorkspaceStore+Worktrees.cpp, +LFS.cpp, +ToolSteps.cpp) ---
    // (openWorktreesManager and openLFSManager are declared with the sheet openers.) Each list belongs to
    // the repository it was loaded for: a load that ends after a newer one started, or after another
    // repository became active, is dropped, and nothing acts on rows loaded for another repository.
public:
    // The active repository's worktrees into `worktrees`; without one the list empties.
    QFuture<void> refreshWorktrees();
    bool worktreesBelongToActiveRepository() const;
    // Not the main worktree, nor the folder of the active repository or of an open tab.
    bool canRemoveWorktree(const WorktreeItem& worktree) const;
    QFuture<void> pruneWorktrees();
    // Refused without a word for a worktree canRemoveWorktree() keeps.
    QFuture<void> removeWorktree(const WorktreeItem& worktree, bool force);
    // Holds the busy flag from git's run to the end of the optional library step, which adds the new
    // worktree (a relative path taken from the repository's folder) into the repository's library folder
    // and opens it; the list is then read again for the repository active by then.
    QFuture<void> addWorktree(const QString& path, const QString& branch, bool createNewBranch,
                              const std::optional<QString>& baseRef, bool openInKelvoGit);
    void revealWorktreeInFileManager(const WorktreeItem& worktree);
    // The active repository's Git LFS state into `lfsStatus`; without one, GitLFSStatus::unavailable().
    QFuture<void> refreshLFSStatus();
    bool lfsStatusBelongsToActiveRepository() const;
    // Pull and prune hold the busy flag; track trims the pattern (a blank one does nothing), untrack passes
    // it as listed. Each reloads the status after success, track and untrack the repository too.
    QFuture<void> lfsPull();
    QFuture<void> lfsPrune();
    QFuture<void> lfsTrack(const QString& pattern);
    QFuture<void> lfsUntrack(const QString& pattern);

private:
    // Runs `work` off the main thread; after success awaits `reload`, then shows `success`; a failure is
    // its error toast and reloads nothing. `busy`, when given, is held to the end. True on success.
    QFuture<bool> runToolStep(std::function<void()> work, std::function<QFuture<void>()> reload,
                              ToastMessage success, std::optional<GitOperationToken> busy);
    // As runToolStep, for a checkout that git may finish before its post-checkout hook fails: `work`
    // answers the hook's text then, and the step succeeds with that warning in its toast.
    QFuture<bool> runCheckoutToolStep(std::function<std::optional<QString>()> work,
                                      std::function<QFuture<void>()> reload, ToastMessage success,
                                      std::optional<GitOperationToken> busy);
    LoadTickets m_worktreeLoads;
    std::optional<QUuid> m_worktreesRepositoryID;
    LoadTickets m_lfsStatusLoads;
    std::optional<QUuid> m_lfsStatusRepositoryID;

    // --- Diff viewing (WorkspaceStore+DiffViewing.cpp) ---
public:
    // What a diff view's previews are read from now, as text naming it: "workingCopy"; "commit:" or
    // "stash:" and the hash of the selected commit or stash; "compare:" and the commits the comparison's
    // result was read between. Empty when the source has nothing selected (no commit, stash or result).
    QString richDiffSource(DiffSource source) const;
    // What a preview of `path` in a view of `source` is read for now: the active repository and
    // richDiffSource(source). None without an active repository or when the source has nothing selected.
    std::optional<DiffPreviewOrigin> diffPreviewOrigin(DiffSource source, const QString& path) const;
    // The texts and images a view of `source` shows for `path`: those last read for that source, while they
    // were read for diffPreviewOrigin(source, path); else none.
    std::optional<RichDiffTexts> shownRichDiffTexts(DiffSource source, const QString& path) const;
    std::optional<ImageDiffSides> shownImageDiff(DiffSource source, const QString& path) const;
    // Reads the whole old and new texts of `file` from `source` into that source's entry of `richDiffTexts`.
    // Nothing for a file without a rich preview, without an active repository or when the source has
    // nothing selected; a load that finishes after a newer one for the same source started is dropped.
    void loadRichDiffTexts(const FileChange& file, DiffSource source);
    // Loads the diff a view of `source` shows again with the current whitespace and context settings: the
    // selected working-copy, commit, stash or comparison file's.
    void reloadShownFileDiff(DiffSource source);
    // Whether the hunks of the file `fileID` (a working-copy, commit, stash or comparison file) are being
    // read, so a view can tell a diff still on its way from a file without one. Changes with
    // `diffReadsUnderWayChanged`.
    bool isLoadingDiff(const QUuid& fileID) const { return m_diffReadsUnderWay.contains(fileID); }

private:
    QMap<DiffSource, LoadTickets> m_richDiffLoads;
    // Stores `images` read for `origin` as the images of `source`; none (or no origin) drops that source's.
    void setImageDiff(DiffSource source, const std::optional<DiffPreviewOrigin>& origin,
                      const std::optional<BinaryImagePair>& images);
    // The reads of each file's diff under way; reads of one file may overlap, as a reload overtakes a load.
    using DiffReadCounts = QHash<QUuid, int>;
    KELVO_STORE_PRIVATE_UNCOMPARED_PROPERTY(DiffReadCounts, diffReadsUnderWay, DiffReadsUnderWay, {})
    // `load` as one read of `fileID`'s diff: counted from now until it ends, whether it stored the hunks,
    // dropped them or failed.
    QFuture<void> countedAsDiffRead(const QUuid& fileID, QFuture<void> load);

    // --- Operation control and repository identity (WorkspaceStore+OperationControl.cpp, +Identity.cpp) ---
    // The entry points above whose real forms live there, and what they rest on.
public:
    // Re-reads `activeRepoIdentity` for the active repository (empty without one); a read that arrives
    // after another repository became active is dropped.
    void refreshActiveRepoIdentity();
    // Raised while applyIdentityProfileToActiveRepo writes a profile; a second apply meanwhile is ignored.
    KELVO_STORE_PROPERTY(bool, isApplyingIdentityProfile, IsApplyingIdentityProfile, false)

private:
    // Continues or aborts the operation the last refresh found, holding the busy flag until reported.
    void runActiveOperationStep(bool isContinue);
    LoadTickets m_identityLoads;

    // --- Conflict documents and interactive rebase (WorkspaceStore+ConflictResolution.cpp,
    // +InteractiveRebase.cpp); `openConflictResolver` and `openInteractiveRebase` are declared with the
    // sheet openers.
public:
    // Writes the resolved text and stages it when asked; on success closes the resolver while it still shows
    // that file of that repository, reloads the repository and says so. Resolves to whether it was saved: a
    // failed write or "add" is an error toast and keeps the resolver open with its document.
    QFuture<bool> saveResolvedConflict(const QString& path, const QString& resolvedContent, bool stageFile);
    // Runs the planned rebase above `baseSHA` holding the busy flag, then closes the planner unless one was
    // opened since in another repository, and reloads the repository it ran in. A stop on conflicts in it
    // says the rebase is paused (selecting the working copy when that repository is shown); any other
    // failure is git's words. A plan that was not loaded for `baseSHA` in the active repository is refused
    // without running.
    QFuture<void> runInteractiveRebase(const QString& baseSHA, const QList<InteractiveRebaseEntry>& entries);

private:
    LoadTickets m_conflictDocumentLoads;
    LoadTickets m_interactiveRebasePlanLoads;
    // The base commit the loaded plan in `interactiveRebaseEntries` belongs to, and the repository the
    // planner was opened in.
    std::optional<QString> m_interactiveRebasePlanBaseSHA;
    std::optional<QUuid> m_interactiveRebasePlanRepositoryID;

    // --- Submodules, patches and hooks (WorkspaceStore+Submodules.cpp, +Exports.cpp, +Patches.cpp,
    // +Hooks.cpp); the openers, refreshSubmoduleDetails, updateSubmodules and refreshGitHooks are declared
    // with the entry points above. Lists belong to the repository they were loaded for: a load that ends
    // after another repository became active is dropped, and no listed row of another repository is acted
    // on. Failures are error toasts in git's or the file system's words.
public:
    // Add and update hold the busy flag until the repository and the list are reloaded.
    void addSubmodule(const QString& url, const QString& path, const std::optional<QString>& branch);
    void syncSubmodules();
    // Refused, saying why, while the submodule holds anything that would be lost (RepositoryActor).
    void removeSubmodule(const QString& path);
    // Opens the submodule's folder as a repository tab filed with its parent, closing the sheet.
    void openSubmoduleAsTab(const SubmoduleDetail& detail);
    // Asks where to save, then writes the staged or unstaged changes as an applicable patch; no change is
    // an error toast and writes nothing.
    void exportWorkingCopyPatch(bool stagedOnly);
    // The dry-run text of the patch file against the active repository: git's diffstat, a line saying it
    // applies cleanly, or the warning with git's refusal. Empty without an active repository.
    QFuture<QString> checkPatchFile(const QString& patchPath);
    // Applies the patch file (as commits when `asCommit`), refreshes and toasts; resolves to whether it
    // applied. A failed "am" stays in progress as git left it.
    QFuture<bool> applyPatchFile(const QString& patchPath, bool asCommit);
    void toggleGitHook(const GitHookItem& hook, bool enabled);
    // `name`: a bare hook name (created in the hooks folder) or a listed hook's path.
    void saveGitHook(const QString& name, const QString& content, bool enabled);
    void deleteGitHook(const GitHookItem& hook);

private:
    // Loads the submodule list of `repository` and stores it while that repository is active and no
    // newer load started; lowers `isLoadingSubmodules` when the newest load ends.
    QFuture<void> loadSubmoduleDetailsFor(const RepositoryItem& repository);
    // Runs `work` on the active repository's actor, then reloads the list (and, when `refreshesRepository`,
    // the repository) and shows `success`; the busy flag is held throughout when `holdsBusyFlag`.
    void runSubmoduleAction(std::function<void(const RepositoryActor&)> work, bool holdsBusyFlag,
                            bool refreshesRepository, ToastMessage success);
    // Runs a hook change, then reloads the hooks and shows `success`.
    void runHookChange(std::function<void(const RepositoryActor&)> change, ToastMessage success);
    bool submodulesBelongToActiveRepository() const;
    LoadTickets m_submoduleLoads;
    std::optional<QUuid> m_submoduleDetailsRepositoryID;
    LoadTickets m_gitHookLoads;

    // --- Force-push confirmation, push remote, a repository's folder, dock toggles ---
    // (WorkspaceStore+WindowChrome.cpp, +BottomDock.cpp)
    // Raised by the toolbar's Force Push; the force-push confirmation is shown while it is true and lowers
    // it when it closes.
    KELVO_STORE_PROPERTY(bool, isForcePushConfirmationPresented, IsForcePushConfirmationPresented, false)

public:
    // Where a push of `branch` goes when the caller names no remote: the remote git's configuration pushes
    // it to (its pushRemote, remote.pushDefault, its upstream's remote; never a part of the upstream's short
    // name), else the default remote ("origin" when the active repository has one, else its first remote,
    // else "origin").
    QString pushRemote(const Branch& branch) const;
    // That remote for the branch checked out in the active repository; none without an active repository.
    std::optional<QString> activeBranchRemote() const;
    // The folder the repository belongs to; none when it is in no folder or its folder no longer exists.
    std::optional<LogicalFolder> folder(const RepositoryItem& repository) const;
    // Hide the bottom dock when it shows that tab, else show it on that tab; then `isActivityConsolePresented`
    // tells whether the dock shows the console. Each property is assigned only when it changes.
    void toggleEmbeddedTerminal();
    void toggleBottomGitConsole();

private:
    void toggleBottomDock(BottomDockTab tab);

    // --- The main window's folder line, the request lists the sidebar opens, incoming links ---
    // (WorkspaceStore+MainWindow.cpp)
public:
    // The folder of the active repository; none without an active repository, for one in no folder, or
    // when its folder no longer exists.
    std::optional<LogicalFolder> activeFolder() const;
    // Reload the active repository's pull or merge requests with the current state filter. Without a
    // GitHub remote the pull requests empty; without a token nothing changes. The selection stays while
    // listed, else moves to the first; its check runs reload. A silent reload reports no failure; a late
    // answer (another repository active, or a newer reload) is dropped. (+GitHubPullRequests.cpp)
    QFuture<void> refreshPullRequests(bool silent);
    QFuture<void> refreshMergeRequests(bool silent);
    // Makes a branch's or tag's history still loading for the sidebar stale, so it cannot set its scope
    // after the user has moved on to another destination.
    void discardPendingScopedHistory();

    // --- External editor and diff tool, incoming links (WorkspaceStore+ExternalTools.cpp) ---
    // Open a working-copy file, or the active repository's folder, in the preferred editor
    // ("kelvo.preferredEditor"; ExternalDevToolsService picks another installed one, else the text editor or
    // the file manager). A missing file is an error toast.
    void openFileInPreferredEditor(const QString& relativePath);
    void openActiveRepoInPreferredEditor();
    // Compares the file's HEAD version, written into a private temporary folder (removed at quit), with the
    // working file in the diff tool of "kelvo.preferredMergeTool"; no usable tool is an error toast.
    void openFileInExternalDiffTool(const FileChange& file);
    // A link the application was opened with: kelvogit:<anything>?path=<absolute path, percent-encoded>.
    // A repository of the library opens at once; any other existing folder is added (and opened) only after
    // the confirmer agreed to its canonical path. Anything else is ignored without a word.
    void handleIncomingURL(const QUrl& url);
    // Asks whether a linked folder may join the library; the view layer installs it. Without one, no
    // linked folder is added.
    void setFolderAdditionConfirmer(std::shared_ptr<FolderAdditionConfirmer> confirmer);
    // Removes the temporary folders of external comparisons; at quit.
    void removeExternalDiffFolders();

private:
    QStringList m_externalDiffFolders;
    std::shared_ptr<FolderAdditionConfirmer> m_folderAdditionConfirmer;
};
