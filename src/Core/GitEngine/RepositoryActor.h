#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/GitEngine/OutcomeJudgedByState.h"
#include "Core/Models/AnalyticsCIModels.h"
#include "Core/Models/BranchComparison.h"
#include "Core/Models/CommitModels.h"
#include "Core/Models/OperationStateModels.h"
#include "Core/Models/RefModels.h"
#include "Core/Models/ReviewStackModels.h"
#include "Core/Models/ToolModels.h"
#include "Core/Models/UndoIdentityModels.h"
#include "Core/Models/WorkingCopyModels.h"
#include "Core/Models/WorktreeLFSBisectModels.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QFuture>

#include <exception>
#include <functional>
#include <optional>

// Everything one full reload of a repository yields. A plain result: no equality.
struct RepositorySnapshot {
    QString currentBranch;
    QString remoteURL;
    int aheadCount = 0;
    int behindCount = 0;
    QList<FileChange> workingCopyFiles;
    QList<Branch> branches;
    QList<TagItem> tags;
    QList<SubmoduleItem> submodules;
    QList<Commit> commits;
    QList<StashEntry> stashes;
    RepositoryOperationState operationState = RepositoryOperationState::normal;
    BisectState bisectState = BisectState::inactive();
};

// The before and after bytes of an image, each absent when it could not be read. Each side is read only
// up to `maxBytes`: a larger one is not read at all (absent) and makes the pair too large to preview.
struct BinaryImagePair {
    static constexpr qsizetype maxBytes = 32 * 1024 * 1024;

    std::optional<QByteArray> before;
    std::optional<QByteArray> after;
    bool isTooLarge = false;
};

// The one place that talks to git about one repository. Each operation builds an argument vector, runs
// it through the executor in the repository's folder and returns model records. The actor keeps no state
// besides its folder and executor, so every member function is safe to call from any thread; each blocks
// until its git runs have ended, and the caller decides which thread waits. Runs that one operation
// starts together go to the git run pool (GitRunPool.h) and are awaited there, never on the caller's pool.
//
// Names, refs and URLs that come from people, files or servers never become options: a name beginning
// with "-" is refused with GitCLIError::invalidArgument, revisions follow "--end-of-options" where git
// accepts it, and paths follow "--".
//
// Operations of the feature subsystems are added to this class in files of their own
// (RepositoryActor+<Feature>.cpp), declared in the section of that feature below.
class RepositoryActor {
public:
    using ProgressHandler = std::function<void(const QString& line)>;

    // The identity of a chosen diff line across reloads (line ids change with every parse).
    struct LineSelectionKey {
        DiffLine::Kind kind = DiffLine::Kind::context;
        std::optional<int> oldLineNumber;
        std::optional<int> newLineNumber;
        QString content;

        LineSelectionKey() = default;
        explicit LineSelectionKey(const DiffLine& line);
        bool operator==(const LineSelectionKey&) const = default;
    };

    RepositoryActor(QString repositoryURL, GitCLIExecutor cli);
    virtual ~RepositoryActor() = default;
    RepositoryActor(const RepositoryActor&) = delete;
    RepositoryActor& operator=(const RepositoryActor&) = delete;

    const QString& repositoryURL() const { return m_repositoryURL; }
    const GitCLIExecutor& cli() const { return m_cli; }

    // --- Repository actor and full snapshot (RepositoryActor.cpp) ---
    static QString validateRepository(const QString& folder, const GitCLIExecutor& cli);
    // A clone that git completed counts as done when the post-checkout hook fails after it: the answer is
    // then the hook's text, a warning; otherwise none.
    static std::optional<QString> clone(const QString& remoteURL, const QString& destination,
                                        const GitCLIExecutor& cli);
    static void initRepository(const QString& folder, const GitCLIExecutor& cli);
    // Called on the loading thread with the history, as soon as it is read and before the other reads
    // are awaited, so the history can be shown while the rest of the snapshot loads.
    using HistoryReady = std::function<void(const QList<Commit>&)>;
    virtual RepositorySnapshot loadFullSnapshot(int commitLimit, const HistoryReady& historyReady = {}) const;
    // As loadFullSnapshot, for the library's summaries of repositories that are not open: the
    // repository's own file-system monitor setting is ignored, so reading it starts no program of its.
    virtual RepositorySnapshot loadSummarySnapshot(int commitLimit) const;

    // --- Operation in progress (RepositoryActor+OperationState.cpp) ---
    QString resolveGitDirURL() const;
    RepositoryOperationState detectOperationState() const;
    // A "git am" stopped in progress: it leaves "rebase-apply" as a rebase does (and is shown as one), but
    // applies its patches onto the user's own branch.
    bool isApplyingMailbox() const;
    // Whether the index holds unmerged paths: conflicts waiting to be resolved.
    bool hasUnmergedPaths() const;

    // --- Bisect state and steps (RepositoryActor+Bisect.cpp) ---
    BisectState detectBisectState(const QString& lastMessage) const;
    // Each step answers with git's combined output: standard output, a line feed, standard error, trimmed.
    // The start resolves both refs to commits first (a ref git cannot resolve is refused with a clear
    // text) and hands git their hashes. A mark names the commit that was tested, when known, so a mark
    // that arrives after git moved on never marks a commit nobody looked at. A step that took HEAD to the
    // commit bisect chose, or back where the session began, is done when the post-checkout hook fails after
    // it: the hook's text then comes with it as a warning (see runJudgedByState).
    virtual Judged<QString> bisectStart(const QString& badRef, const QString& goodRef) const;
    virtual Judged<QString> bisectMark(bool good, const QString& testedSHA) const;
    virtual Judged<QString> bisectSkip() const;
    virtual std::optional<QString> bisectReset() const;

    // --- Linked worktrees (RepositoryActor+Worktrees.cpp) ---
    // The worktrees as git lists them, the main one first; never throws (a refused listing is empty).
    virtual QList<WorktreeItem> loadWorktrees() const;
    // A new branch (checked by git's branch-name rules first) starting at `baseRef` when given and not
    // empty, else at HEAD; or an existing branch. The path follows "--", so no typed text is an option.
    // A worktree that git added counts as added when its post-checkout hook fails: the answer is then
    // the hook's text, a warning; otherwise none.
    virtual std::optional<QString> addWorktree(const QString& path, const QString& branch, bool createNewBranch,
                             const std::optional<QString>& baseRef) const;
    virtual void removeWorktree(const QString& path, bool force) const;
    virtual void pruneWorktrees() const;

    // --- Git LFS (RepositoryActor+LFS.cpp) ---
    // Whether the extension answers, its version, the tracked patterns and the stored files; never throws.
    // Without a working `git lfs version` nothing else is asked (GitLFSStatus::unavailable()).
    virtual GitLFSStatus loadLFSStatus() const;
    // The pattern follows "--", so a pattern such as "-d" is tracked as that pattern.
    virtual void lfsTrack(const QString& pattern) const;
    virtual void lfsUntrack(const QString& pattern) const;
    virtual void lfsPull() const;
    virtual void lfsPrune() const;

    // --- History search (RepositoryActor+HistorySearch.cpp) ---
    // At most `limit` commits of every ref but the stash that match the query in `mode`, laid out as their
    // own graph. A blank query runs nothing and finds nothing; a query git refuses (an invalid regular
    // expression) throws with git's message.
    virtual QList<Commit> searchCommits(const QString& query, HistorySearchMode mode, int limit) const;

    // --- Archive export (RepositoryActor+Archive.cpp) ---
    // Writes the tracked files of `ref` into `destinationPath` as a "zip" or "tar.gz" archive whose paths
    // start with the repository folder's name. The target is replaced only by a whole archive: on any
    // failure (a bad ref) an existing file stays as it was. Throws GitCLIError or FileSystemError.
    virtual void exportArchive(const QString& ref, const QString& format, const QString& destinationPath) const;

    // --- Working-copy diff loading (RepositoryActor+WorkingCopyDiff.cpp) ---
    // Each text diff is read within BoundedDiffRead's bound; a list past it is cut (DiffHunkList::isCut).
    virtual DiffHunkList loadWorkingCopyDiff(const FileChange& file, bool ignoreWhitespace, int contextLines) const;
    virtual QString loadRawStagedDiff(int maxBytes) const;
    virtual BinaryImagePair loadBinaryImageDiff(const QString& relativePath) const;

    // --- Line-level staging (RepositoryActor+LineStaging.cpp) ---
    virtual void stageSpecificLines(const QString& filePath, bool isUntracked, const QList<LineSelectionKey>& targets,
                                    int contextLines) const;
    virtual void unstageSpecificLines(const QString& filePath, const QList<LineSelectionKey>& targets,
                                      int contextLines) const;
    virtual void discardSpecificLines(const QString& filePath, const QList<LineSelectionKey>& targets,
                                      int contextLines) const;

    // --- Commit and stash contents (RepositoryActor+CommitContents.cpp) ---
    // A commit's or stash's changed files are listed without their line counts (all 0): counting makes git
    // compute the whole diff of every file, seconds for a generated one, so the counts are read apart, by
    // path, beside the chosen file's diff.
    virtual QList<FileChange> loadCommitChangedFiles(const QString& sha) const;
    virtual QHash<QString, NumstatCounts> loadCommitLineCounts(const QString& sha) const;
    virtual DiffHunkList loadCommitFileDiff(const QString& sha, const QString& filePath, int contextLines,
                                               bool ignoreWhitespace = false) const;
    virtual QList<FileChange> loadStashFiles(int index) const;
    virtual QHash<QString, NumstatCounts> loadStashLineCounts(int index) const;
    virtual DiffHunkList loadStashFileDiff(int index, const QString& filePath, int contextLines,
                                              bool ignoreWhitespace = false) const;
    virtual BinaryImagePair loadStashBinaryImageDiff(int index, const QString& relativePath) const;
    virtual BinaryImagePair loadCommitBinaryImageDiff(const QString& sha, const QString& relativePath) const;
    // The image at `relativePath` in two commits given as full hashes (a comparison's old and new side); an
    // empty hash is an absent side.
    virtual BinaryImagePair loadCompareBinaryImageDiff(const QString& beforeSHA, const QString& afterSHA,
                                                       const QString& relativePath) const;

    // --- Whole old and new texts of a file, for the rich previews (RepositoryActor+RichDiffTexts.cpp) ---
    // Each side is the file's text as strict UTF-8, or empty when it is absent, unreadable or not UTF-8;
    // these never throw. The working copy: HEAD against the working file (never followed through a
    // symbolic link). A commit: its first parent against it. A stash: its base commit against the stash,
    // and a file of its untracked part from that part. A comparison: the two refs, each resolved to its
    // commit first (a ref beginning with "-" gives an empty side). A side larger than `maxBytes` is never read:
    // git is asked its size first (a working file is measured before any of it is read), and the side
    // is empty with the pair marked too large.
    struct BeforeAndAfterText {
        // No rich preview shows a version longer than 2 Mi characters, which UTF-8 writes in 6 MiB at most.
        static constexpr qsizetype maxBytes = 6 * 1024 * 1024;

        QString before{};
        QString after{};
        bool isTooLarge = false;

        bool operator==(const BeforeAndAfterText&) const = default;
    };
    virtual BeforeAndAfterText loadBeforeAndAfterText(const QString& relativePath) const;
    virtual BeforeAndAfterText loadCommitBeforeAndAfterText(const QString& sha, const QString& relativePath) const;
    virtual BeforeAndAfterText loadStashBeforeAndAfterText(int index, const QString& relativePath) const;
    virtual BeforeAndAfterText loadCompareBeforeAndAfterText(const QString& baseRef, const QString& compareRef,
                                                             const QString& relativePath) const;
    // The file `relativePath` at `ref` as git checks it out (its filters and line endings); none when git
    // cannot read it.
    std::optional<QByteArray> loadFileData(const QString& ref, const QString& relativePath) const;

    // --- History, branch, tag and reset operations (RepositoryActor+History.cpp) ---
    virtual void cherryPick(const QString& sha) const;
    virtual void revertCommit(const QString& sha) const;
    virtual void deleteBranch(const QString& name, bool force) const;
    virtual void renameBranch(const QString& oldName, const QString& newName) const;
    virtual void deleteRemoteBranch(const QString& remote, const QString& branchName) const;
    virtual QList<Commit> loadCommits(const std::optional<QString>& ref, int limit) const;
    virtual void reset(const QString& target, GitResetMode mode) const;
    // Detaches HEAD at `sha`; the answer is the text of a failed post-checkout hook, as checkoutBranch's.
    virtual std::optional<QString> checkoutCommit(const QString& sha) const;
    virtual void createTag(const QString& name, const std::optional<QString>& message, const QString& at) const;
    virtual void deleteTag(const QString& name) const;
    // Answers false when the remote already held the tag as it is here, so nothing was sent.
    virtual bool pushTag(const QString& name, const QString& remote) const;
    // The commit's patch as `git format-patch` writes it, byte for byte, so that it applies as it is.
    virtual QByteArray exportCommitPatch(const QString& sha) const;

    // --- Remote configuration (RepositoryActor+Remotes.cpp) ---
    virtual QList<GitRemote> loadRemotes() const;
    virtual void addRemote(const QString& name, const QString& url) const;
    virtual void removeRemote(const QString& name) const;
    // Points the remote at `url`. A push URL that was the old URL moves with it; the others (a guard such as
    // "no_push", mirrors) stay as they were and are the answer.
    virtual QStringList setRemoteURL(const QString& name, const QString& url) const;

    // --- Reflog, file history and blame (RepositoryActor+Inspectors.cpp) ---
    virtual QList<ReflogEntry> loadReflog(int limit) const;
    virtual QList<Commit> loadFileHistory(const QString& path, int limit) const;
    virtual QList<BlameLine> loadBlame(const QString& path, const QString& ref) const;

    // --- Index and working-tree operations (RepositoryActor+Index.cpp) ---
    virtual bool appendIgnorePattern(const QString& pattern, IgnoreFileTarget target) const;
    virtual void stageFile(const QString& path) const;
    // Both run git once for all the paths, and not at all for none. Unstaging resets the paths' index
    // entries to HEAD; git's exit status does not count, as it also reports paths left modified that way.
    virtual void stagePaths(const QStringList& paths) const;
    virtual void unstagePaths(const QStringList& paths) const;
    virtual void intentToAdd(const QString& path) const;
    virtual void unstageFile(const QString& path) const;
    virtual void stageAll() const;
    virtual void unstageAll() const;
    // Restoring a tracked file from the index is done when its post-checkout hook fails after it: the
    // answer is then the hook's text, a warning; otherwise none.
    virtual std::optional<QString> discardFile(const QString& path, bool isUntracked) const;
    virtual void applyHunkPatch(const QByteArray& patch, bool cached, bool reverse) const;
    virtual void commit(const QString& subject, const QString& body, bool amend) const;
    // Keeps git's "ours" (index stage 2) whole when `useOurs`, else "theirs" (stage 3); a side without its
    // stage deleted the file, and taking it removes the file. A side written before the post-checkout
    // hook failed is staged all the same; the answer is then the hook's text, a warning.
    virtual std::optional<QString> resolveConflict(const QString& filePath, bool useOurs) const;

    // --- Branch switching, merge and rebase (RepositoryActor+Branches.cpp) ---
    // A checkout is judged by where HEAD is afterwards: when git switched but the post-checkout hook failed
    // (git passes the hook's exit code through), the switch counts as done and the answer is the hook's
    // text, a warning for the person; otherwise none. The same holds for every checkout below. A branch that
    // only one remote has is made from it, following it; a checkout that does not end on the branch throws.
    virtual std::optional<QString> checkoutBranch(const QString& name) const;
    // Starts at `startPoint` (a commit or ref) when given, else at HEAD.
    virtual std::optional<QString> createBranch(const QString& name, bool checkout,
                              const std::optional<QString>& startPoint = std::nullopt) const;
    // Creates the branch `name` at `sha` again, without switching to it.
    virtual void restoreBranch(const QString& name, const QString& sha) const;
    virtual void mergeBranch(const QString& name) const;
    virtual void rebaseOnto(const QString& upstream) const;
    virtual void setBranchUpstream(const QString& branchName, const std::optional<QString>& upstreamRef) const;
    virtual std::optional<QString> checkoutTrackingRemoteBranch(const QString& remote, const QString& branchName) const;

    // --- Fetch, pull and push (RepositoryActor+Transfers.cpp) ---
    // Git's progress lines from both output streams reach `onProgress` on the calling thread. A push goes
    // where git's own configuration sends it (pushRemote, remote.pushDefault, remote.<name>.push,
    // push.default): push() runs a plain "git push" for a current branch with an upstream, and a push that
    // must name a branch or a remote names the destination git reads for it, refusing where git would.
    // push() publishes a current branch without an upstream with "-u".
    // `fetch --all` with no remote succeeds having fetched nothing: fetchAll() then runs nothing and
    // answers false. The pushes answer whether git sent anything: false when every URL pushed to already
    // held what it was to receive ("Everything up-to-date").
    virtual bool fetchAll(const ProgressHandler& onProgress = {}) const;
    virtual void pull(bool rebase, const ProgressHandler& onProgress = {}) const;
    virtual void pullWithOptions(const QString& remote, const std::optional<QString>& branch, bool rebase, bool ffOnly,
                                 const ProgressHandler& onProgress = {}) const;
    virtual bool push(bool forceWithLease, bool forceUnconditional, const ProgressHandler& onProgress = {}) const;
    virtual bool pushWithOptions(const QString& remote, const QString& branch, bool setUpstream, bool forceWithLease,
                                 bool pushTags, const ProgressHandler& onProgress = {}) const;
    virtual bool pushSpecificBranch(const QString& branch, const QString& toRemote, bool setUpstream,
                                    bool forceWithLease, const ProgressHandler& onProgress = {}) const;

    // --- Pull requests (RepositoryActor+PullRequests.cpp) ---
    // Checks out the head of pull request `number` after a fetch: in the local branch of the head's name when
    // a remote-tracking branch of that name is at `headSHA` and that local branch is missing or follows it;
    // else in the local branch "pr/<number>", from that remote-tracking branch or (a fork's pull request)
    // from GitHub's "pull/<number>/head" ref of origin. A name that is no valid branch name is refused.
    // Returns the local branch checked out, with the warning of a post-checkout hook that failed after it.
    virtual Judged<QString> checkoutPullRequestHead(qint64 number, const QString& headRef, const QString& headSHA) const;

    // --- Stash operations (RepositoryActor+Stash.cpp) ---
    virtual void stashSave(const QString& message, bool includeUntracked) const;
    virtual void stashSpecificPaths(const QStringList& paths, const QString& message) const;
    virtual void stashApply(int index, bool pop) const;
    virtual void stashDrop(int index) const;

    // --- Stash identity (RepositoryActor+StashIdentity.cpp) ---
    // The full hash of the stash commit that stash@{index} names now; none when there is no such stash.
    // An index names another stash once stashes are saved or dropped, so a caller acting on a listed stash
    // compares this with the hash it listed.
    virtual std::optional<QString> stashCommitSHA(int index) const;

    // --- Discarding a staged change (RepositoryActor+DiscardStaged.cpp) ---
    // Takes the path's staged change (and, for a rename, that of its old path) back out of the index and
    // the working tree, keeping edits made on top of it; refused with git's error, changing nothing, when
    // those edits overlap the change.
    virtual void discardStagedChanges(const QString& path, const std::optional<QString>& oldPath) const;

    // --- What the AI review, explanations and pull-request descriptions read ---
    // (RepositoryActor+ReviewDiff.cpp, +BranchComparison.cpp, +Patches.cpp)
    // The staged diff, or the unstaged one of tracked files when nothing is staged; trimmed, empty when the
    // working copy has no textual change. Throws GitCLIError when git cannot produce the diff it needs.
    virtual QString loadWorkingCopyDiffForReview() const;
    // The head branch's own commits (`base..head`, at most 40, newest first) and its change since it left
    // the base (`base...head`) as statistics and the patch's first 12,000 characters. Branch names
    // beginning with "-" are refused; a range git rejects (a misspelt branch) throws git's error.
    virtual BranchComparison loadBranchComparison(const QString& baseBranch, const QString& headBranch) const;
    // The working copy as a patch, byte for byte as git prints it: the staged changes, or the unstaged
    // changes of tracked files. Throws git's error.
    virtual QByteArray createPatchFromWorkingCopy(bool stagedOnly) const;

    // --- Patches, submodules and hooks (RepositoryActor+Patches.cpp, +Submodules.cpp, +Hooks.cpp) ---
    // (exportCommitPatch and createPatchFromWorkingCopy, declared above, live in +Patches.cpp: the commit
    // patch refuses a merge commit and a commit that changes nothing; the working-copy patch carries
    // binary changes and applies with git apply.)
    // git's diffstat of the patch file when it would apply to the working tree; throws git's refusal.
    virtual QString checkPatch(const QString& patchPath) const;
    // Applies the patch file to the working tree, or as commits ("am") when `asCommit`. Throws git's error.
    virtual void applyPatch(const QString& patchPath, bool asCommit) const;
    // The direct submodules from `submodule status` with URL and branch from .gitmodules. Never throws.
    virtual QList<SubmoduleDetail> loadSubmoduleDetails() const;
    // URL, path and branch are trimmed; a blank branch or path is left out. A URL or branch beginning with
    // "-" is refused.
    virtual void addSubmodule(const QString& url, const QString& path, const std::optional<QString>& branch) const;
    virtual void updateSubmodules(bool initFlag, bool recursive, bool remote) const;
    virtual void syncSubmodules() const;
    // Deinitialises and removes the submodule at `path`, then deletes its repository under the git
    // directory's "modules". Refused (GitCLIError::invalidArgument) while the submodule has uncommitted
    // changes, stashes or commits on no remote.
    virtual void removeSubmodule(const QString& path) const;
    // The folder git takes hooks from (core.hooksPath honoured) and the working tree's ".husky".
    QString hooksDirectory() const;
    QString huskyDirectory() const;
    // The files of both folders, hooks folder first, each sorted by code point. Never throws.
    virtual QList<GitHookItem> loadGitHooks() const;
    // Sets or clears the execute bits; enabling a ".sample" enables (creating when missing) the hook of
    // its bare name. Only regular files inside the two folders are changed. Throws FileSystemError.
    virtual void setHookEnabled(const QString& path, bool enabled) const;
    // Writes the script atomically, mode 0755 when `enabled`, else 0644. `name` is a bare hook name (in
    // the hooks folder) or the absolute path of a listed hook. Throws FileSystemError.
    virtual void saveHookScript(const QString& name, const QString& content, bool enabled) const;
    virtual void deleteHook(const QString& path) const;

    // --- Local branch lookup (RepositoryActor+BranchLookup.cpp) ---
    // Whether refs/heads/<name> exists: `name` is a local branch, not a tag, remote branch or commit.
    virtual bool hasLocalBranch(const QString& name) const;

    // --- Branch stacks (RepositoryActor+BranchStacks.cpp) ---
    // The stacks of dependent local branches, inferred from the commit graph alone: a tree rooted at the
    // trunk ("main", else "master", else "develop", else the first branch given), flattened depth first.
    // Each branch's parent is the candidate whose shared history with it reaches farthest from the trunk.
    // Only the first `maxStackedBranches` branches besides the trunk take part. Never throws: a git run
    // that fails reads as empty output, which degrades the tree but keeps it whole.
    static constexpr int maxStackedBranches = 24;
    virtual QList<StackedBranchNode> detectBranchStack(const QList<Branch>& localBranches,
                                                       const QString& currentBranch) const;
    // Checks `branch` out and rebases it onto `onto`, keeping merge commits; a branch that already contains
    // `onto` is left as it is. Never throws: a refused checkout or a failed rebase is a result that did not
    // succeed, and a rebase stopped on a conflict stays in progress for the conflict resolver.
    virtual RestackStepResult restackBranch(const QString& branch, const QString& onto) const;
    // Pushes `branch` with a lease that refuses to overwrite work on the remote this repository has not seen:
    // to where git's configuration sends it, refused in plain words where git would refuse; a branch without
    // an upstream is published with "-u" to the default remote. A branch whose tip the destination's
    // remote-tracking branch already contains is pushed without force, so a shared branch that is merely
    // behind its remote is never rewound, and it is `alreadyOnRemote` where every push URL holds it. Only a
    // rewrite is leased: a fast-forward, and a push to a destination without a remote-tracking ref, go as
    // plain git sends them (forced only where the push refspec says "+"). Throws git's error.
    enum class LeasePushOutcome { pushed, alreadyOnRemote };
    virtual LeasePushOutcome pushBranchWithLease(const QString& branch) const;

    // --- Folder batches (RepositoryActor+FolderBatch.cpp) ---
    struct DirtyAndBranchSummary {
        QString currentBranch;  // as the status parser names it ("HEAD" when unknown)
        int dirtyCount = 0;     // change entries, untracked folders counting once
        int trackedChangeCount = 0;  // the entries that are not untracked files
    };
    // One quick status read, without line counts or the files inside untracked folders. Never throws: a
    // folder git cannot read gives ("HEAD", 0).
    virtual DirtyAndBranchSummary quickDirtyAndBranchSummary() const;
    // Brings the current branch to its upstream by fast-forward only, whatever pull.rebase and pull.ff say:
    // a batch over many repositories never merges or rebases. A branch with commits of its own beside new
    // ones of its upstream is left as it was (`diverged`). Any other failure throws git's error.
    enum class FastForwardPull { fastForwarded, alreadyUpToDate, diverged };
    virtual FastForwardPull pullFastForwardOnly() const;
    // Whether some remote has a remote-tracking branch for its branch `name`, by its fetch refspecs.
    virtual bool hasRemoteTrackingBranch(const QString& name) const;
    // Why git would refuse `name` as a branch name (`git check-ref-format --branch`, which also refuses
    // names it would rewrite, such as "@{-1}"); none for a valid name. Never throws.
    std::optional<QString> branchNameProblem(const QString& name) const;

    // --- Continuing and aborting an operation in progress (RepositoryActor+OperationControl.cpp) ---
    // Run git's continue or abort command for the operation; nothing for `normal`. A stopped "am" is
    // continued and aborted with "am". Continuing never waits for an editor: git keeps the message it
    // prepared (a merge is concluded with its prepared message), except that a paused interactive rebase
    // of this application still hands out its planned messages.
    virtual void continueOperation(RepositoryOperationState state) const;
    virtual void abortOperation(RepositoryOperationState state) const;

    // --- Conflict documents (RepositoryActor+ConflictDocuments.cpp) ---
    // The three index stages of a conflicted path and its working text split at the conflict markers.
    // Never throws: a missing stage or an unreadable file is empty text, and a binary, unreadable or
    // non-UTF-8 file is flagged (`isText` false) instead of being split.
    virtual ConflictFileDocument loadConflictDocument(const QString& relativePath) const;
    // Writes the resolved text atomically and, when asked, stages the path. Throws FileSystemError for a
    // failed write (nothing is staged) and git's error for a failed "add".
    virtual void saveResolvedConflict(const QString& relativePath, const QString& content, bool stageFile) const;

    // --- Scripted interactive rebase (RepositoryActor+InteractiveRebase.cpp) ---
    // The commits after `baseSHA` up to HEAD, oldest first, each a pick whose message is its whole
    // message. An unknown base gives an empty plan; only a git that cannot start throws.
    virtual QList<InteractiveRebaseEntry> loadInteractiveRebaseCommits(const QString& baseSHA) const;
    // Runs the plan through git's interactive rebase with no one at the keyboard. A plan git cannot replay
    // as planned (a merge commit in the range, a blank planned message) is refused before anything runs.
    // A stop leaves the rebase in progress, and its planned messages with it, for continueOperation.
    virtual void executeInteractiveRebase(const QString& baseSHA, const QList<InteractiveRebaseEntry>& entries) const;

    // --- Repository analytics (RepositoryActor+Analytics.cpp) ---
    // The analytics of the latest `maxCommits` commits of HEAD, the tracked files and the object database.
    // The three reads run together; one that cannot run counts as empty output, so this never throws.
    virtual RepoAnalyticsSnapshot loadRepositoryAnalytics(int maxCommits) const;

    // --- Repository identity (RepositoryActor+Identity.cpp) ---
    // The effective user name, e-mail, signing key and signing format, as git merges its configuration
    // files; a value git does not report, or cannot be read, is empty. Never throws.
    virtual RepoGitIdentity readRepoIdentity() const;
    // Writes the profile's name and e-mail into the repository's own configuration and, when it has a
    // signing key, the key, its format (when given) and commit signing. When the repository's own signing
    // key is one of `savedSigningKeys` (an earlier profile wrote it), what that profile wrote and this one
    // lacks is removed: without a key the key, format and signing switch, without a format the format. A
    // key written by hand stays. Throws the first failed write's GitCLIError, keeping the writes before it.
    virtual void applyRepoIdentity(const GitIdentityProfile& profile, const QStringList& savedSigningKeys = {}) const;

    // --- Ref comparison (RepositoryActor+Compare.cpp) ---
    // The full hash of the commit `ref` names; none for a ref that names no commit or begins with "-".
    std::optional<QString> resolveCommit(const QString& ref) const;
    // The commits each side has that the other lacks (at most 120 each, git's log order) and the files that
    // differ: from the merge base to `compareRef` with `useThreeDot`, else between the two tips. Both refs
    // are resolved first; an unknown ref, or two refs without a merge base in three-dot mode, throws
    // GitCLIError::invalidArgument naming it.
    // The files are listed without their line counts (all 0), which make git compute every file's whole
    // diff: loadComparisonLineCounts reads them apart, by path.
    virtual RefComparisonResult compareRefs(const QString& baseRef, const QString& compareRef, bool useThreeDot) const;
    virtual QHash<QString, NumstatCounts> loadComparisonLineCounts(const QString& baseSHA, const QString& compareSHA,
                                                                   bool useThreeDot) const;
    // The hunks of one changed file between the two commits of a comparison (hashes, as compareRefs
    // resolved them). A renamed file is read with its old path too, so the diff shows the move.
    virtual DiffHunkList loadCompareFileDiff(const QString& baseSHA, const QString& compareSHA, bool useThreeDot,
                                                const QString& relativePath, const std::optional<QString>& oldPath,
                                                int contextLines, bool ignoreWhitespace) const;

    // --- Smart undo (RepositoryActor+SmartUndo.cpp) ---
    // The checked-out branch and HEAD's commit; each empty when there is none. Never throws.
    virtual HeadPosition readHeadPosition() const;
    // Moves the current branch to `sha`, keeping uncommitted changes; git refuses when one would be lost.
    virtual void resetKeepingChanges(const QString& sha) const;

protected:
    // Runs git in the repository folder (the common case of every operation above).
    GitCLIResult git(const QStringList& arguments, const GitRunOptions& options = {}) const;
    GitCLIResult gitStreaming(const QStringList& arguments, const ProgressHandler& onProgress,
                              const GitRunOptions& options = {}) const;
    // A run started on the git run pool, for runs one operation starts together: its result, or the error
    // that kept git from running, kept until the operation takes it once every run has ended.
    struct PooledRun {
        GitCLIResult result;
        std::exception_ptr failure;

        const GitCLIResult& take() const;
    };
    QFuture<PooledRun> gitInPool(QStringList arguments, GitRunOptions options = {}) const;

private:
    // The full hash of the commit `ref` names; throws GitCLIError::invalidArgument when it names none.
    QString resolveBisectRef(const QString& ref) const;
    // A hook path of the hooks folder or ".husky", cleaned; anything else is refused.
    QString requireHookPath(const QString& path) const;
    // The submodule's own git directory under this repository's "modules"; none when not initialised.
    std::optional<QString> initializedSubmoduleGitDir(const QString& path) const;
    void requireNothingToLoseInSubmodule(const QString& path) const;
    // The reads of a snapshot, each run with `configArguments` ("-c" pairs) before its command.
    RepositorySnapshot loadSnapshot(int commitLimit, const QStringList& configArguments,
                                    const HistoryReady& historyReady = {}) const;
    QList<DiffHunk> loadUntrackedFilePreview(const QString& relativePath) const;
    // The hunks lines are chosen from, read as git wrote them and within the bound the viewer shows:
    // index to working tree, or HEAD to index when `cached`.
    DiffHunkList lineStagingDiff(const QString& filePath, bool cached, int contextLines) const;
    void applyMatchingLines(const QList<LineSelectionKey>& targets, const QList<DiffHunk>& hunks,
                            const QString& filePath, bool cached, bool reverse) const;

    QString m_repositoryURL;
    GitCLIExecutor m_cli;
};

size_t qHash(const RepositoryActor::LineSelectionKey& key, size_t seed = 0);
