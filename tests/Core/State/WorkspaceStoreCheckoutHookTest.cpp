/*
 * Runs the store's operations on real temporary repositories whose post-checkout hook exits with
 * 2, and checks both what git left behind and what the store reports. The main test walks a table:
 * each row prepares a fresh repository, gets the hook, lets the store act, waits for the report
 * and then inspects the repository. The hook must go in after the preparation, which runs
 * checkouts of its own. The expected report is the usual success text followed by the hook's own
 * words, as a warning. The later tests cover a switch done as a folder batch and checkouts that
 * git itself refused.
 */
#include "StoreTestSupport.h"

#include "Core/Models/CheckedOutBranch.h"
#include "Core/Models/GitHubModels.h"
#include "Core/Models/GitLabModels.h"
#include "support/ConflictingBranches.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// The main test finds the warning toast by this text. The script echoes it between single quotes,
// so it must not contain one.
const QString hookText = QStringLiteral("git-lfs was not found on your path");
// Built from hookText and so has to stay below it, as globals of one file are initialised in
// order. The words go to stderr, and exit code 2 becomes git's own.
const QByteArray failingHook = ("#!/bin/sh\necho '" + hookText + "' >&2\nexit 2\n").toUtf8();

// A post-checkout hook that fails as git-lfs's does where git-lfs is missing: git has checked out by then,
// and passes the hook's exit code through as its own.
void installFailingPostCheckoutHook(const QString& hooksFolder) {
    // The folder may not exist yet, as for the global hooks; mkpath also succeeds when it does.
    QDir().mkpath(hooksFolder);
    QFile hook(QDir(hooksFolder).filePath("post-checkout"));
    ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
    hook.write(failingHook);
    hook.close();
    // Git skips a hook that is not executable, and the checkout would then simply succeed.
    hook.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Hooks for every git run of the test process while it lives, as a global core.hooksPath would give: the
// only way to reach the hooks of a repository that a clone is still making.
class GlobalHooks {
public:
    // Git reads extra settings from numbered key and value variables, and a count of 1 makes it
    // read pair 0. Git processes started later inherit them from this process.
    explicit GlobalHooks(const QString& folder) {
        qputenv("GIT_CONFIG_COUNT", "1");
        qputenv("GIT_CONFIG_KEY_0", "core.hooksPath");
        qputenv("GIT_CONFIG_VALUE_0", folder.toUtf8());
    }
    // Removes the variables instead of restoring earlier values, so two of these objects must not
    // be alive at the same time.
    ~GlobalHooks() {
        for (const char* name : {"GIT_CONFIG_COUNT", "GIT_CONFIG_KEY_0", "GIT_CONFIG_VALUE_0"}) qunsetenv(name);
    }
};

QStringList worktreeFolders(const TempRepo& repository) {
    QStringList folders;
    // Each worktree's entry starts with a line such as "worktree /tmp/x". The prefix is 9
    // characters long, so sliced(9) leaves the path. The path is made canonical so that a
    // temporary folder reached through a symbolic link still compares equal.
    for (const QString& line : repository.git({"worktree", "list", "--porcelain"}).split(u'\n'))
        if (line.startsWith(QStringLiteral("worktree "))) folders << QFileInfo(line.sliced(9)).canonicalFilePath();
    return folders;
}

// Git keeps this file for as long as a bisect session lasts.
bool isBisecting(const TempRepo& repository) { return repository.fileExists(".git/BISECT_START"); }

// The commit bisect chose to test last, which a step that moved on checked out.
QString bisectExpected(const TempRepo& repository) {
    // Uses runGit because the ref may be missing: with --verify --quiet the output is then empty,
    // which equals no commit id.
    return repository.runGit({"rev-parse", "--verify", "--quiet", "BISECT_EXPECTED_REV"}).standardOutput.trimmed();
}

// What one row works with: the repository the store shows, its commits, and what the row made beside it.
struct Row {
    TempRepo repository;
    QStringList commits;  // oldest first
    // Stays null until publishFeature is called, so only rows that prepare with it may use origin
    // or featureTip.
    std::unique_ptr<TempRepo> origin;
    QString featureTip;
    QTemporaryDir elsewhere;
    // HEAD for the bisect rows, the old tip of the stacked branch for the restack row.
    QString before;       // what the row noted before acting
    // Size of the undo stack just before acting, from which the added points are counted.
    qsizetype undoPoints = 0;

    QString folderIn(const char* name) const { return elsewhere.filePath(QString::fromLatin1(name)); }

    // A bare "origin" with a branch "feature" one commit past main, fetched here.
    void publishFeature() {
        origin = std::make_unique<TempRepo>(TempRepo::Kind::bare);
        repository.addRemote("origin", origin->path());
        repository.git({"push", "-q", "origin", "main"});
        repository.createBranch("feature");
        repository.checkout("feature");
        featureTip = repository.commitFile("feature.txt", "feature\n", "Feature");
        repository.git({"push", "-q", "origin", "feature"});
        // Git refuses to delete the branch that is checked out, so main comes back first.
        repository.checkout("main");
        // The forced -D is needed because feature has a commit that main lacks. Afterwards the
        // branch is known only as origin/feature, so the store has to create the local one itself.
        repository.git({"branch", "-D", "feature"});
        repository.git({"fetch", "-q", "origin"});
    }
};

using StoreFailingCheckoutHook = StoreWithToastsTest;

// Every operation that runs a checkout, a switch, a clone, a bisect step or a worktree add, with a
// post-checkout hook that fails after git did the work: git's work stands, and it is reported as done, with
// the hook's words as a warning rather than a failure.
TEST_F(StoreFailingCheckoutHook, ReportsEveryCheckoutThatHappenedAsDoneWithTheHooksFailureAsAWarning) {
    struct Case {
        const char* label;
        std::function<void(Row&)> prepare;  // before the hook is installed
        std::function<void(WorkspaceStore&, Row&)> act;
        // Looks at the repository itself, so that a report of success cannot hide work that git
        // did not do.
        std::function<void(WorkspaceStore&, Row&)> checkGitLeft;
        std::function<QString(Row&)> doneTitle;  // what the report says before the hook's warning
        // Needed for the clone, whose own hooks folder does not exist yet when the hook is put in
        // place.
        bool hookIsGlobal = false;
        // Without a value the undo stack is not checked; 0 demands that it has not grown.
        std::optional<int> undoPointsAdded = std::nullopt;
    };
    // Wraps a constant title as a function, so that it fits the same field as titles that depend
    // on the row's commits.
    const auto fixed = [](const char* title) { return [title = QString::fromUtf8(title)](Row&) { return title; }; };
    const auto nothing = [](Row&) {};
    const auto startBisect = [](Row& row) {
        // The newest commit is bad and the oldest good. With c1 to c5 git checks out c3; marking
        // it good leads to c4 and marking it bad leads to c2, so each step still has a commit to
        // move to.
        row.repository.git({"bisect", "start", row.commits.last(), row.commits.first(), "--"});
        row.before = row.repository.head();
    };
    // Shared by the good, bad and skip rows: HEAD has left the commit noted by startBisect, is
    // detached, and sits on the commit that git wants tested next.
    const auto movedToNextBisectCommit = [](WorkspaceStore&, Row& row) {
        EXPECT_TRUE(isBisecting(row.repository)) << "the session stays";
        EXPECT_NE(row.repository.head(), row.before);
        EXPECT_EQ(row.repository.head(), bisectExpected(row.repository));
        EXPECT_TRUE(row.repository.currentBranch().isEmpty());
    };

    // The values after a title are hookIsGlobal and undoPointsAdded. "false, 1" in the first row
    // means a hook in the repository itself and exactly one new undo point.
    const Case cases[] = {
        {"checking out a branch", nothing,
         [](WorkspaceStore& store, Row&) { store.checkoutBranch(Branch{.name = "other"}); },
         [](WorkspaceStore&, Row& row) { EXPECT_EQ(row.repository.currentBranch(), "other"); }, fixed("Checked out other"),
         false, 1},
        // Git has nothing to switch ("Already on 'main'") and runs the hook all the same.
        {"checking out the branch already checked out", nothing,
         [](WorkspaceStore& store, Row&) { store.checkoutBranch(Branch{.name = "main"}); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.currentBranch(), "main");
             // Branch and commit are the same before and after, so a change of HEAD cannot be the
             // sign that the checkout worked.
             EXPECT_EQ(row.repository.head(), row.commits.last());
         },
         fixed("Checked out main")},
        {"checking out the commit HEAD is detached at",
         [](Row& row) { row.repository.git({"checkout", "-q", "--detach", row.commits.first()}); },
         [](WorkspaceStore& store, Row& row) { store.checkoutCommit(Commit{.sha = row.commits.first()}); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_TRUE(row.repository.currentBranch().isEmpty());
             // Again HEAD does not move, this time without a branch that could be compared.
             EXPECT_EQ(row.repository.head(), row.commits.first());
         },
         [](Row& row) { return QStringLiteral("Checked out detached HEAD at ") + row.commits.first().left(7); }},
        {"creating a branch with checkout", nothing,
         [](WorkspaceStore& store, Row&) { store.createBranch("made", true); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.currentBranch(), "made");
             EXPECT_EQ(row.repository.head(), row.commits.last());
         },
         fixed("Created branch made"), false, 0},
        {"checking out a commit", nothing,
         [](WorkspaceStore& store, Row& row) { store.checkoutCommit(Commit{.sha = row.commits.first()}); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_TRUE(row.repository.currentBranch().isEmpty());
             EXPECT_EQ(row.repository.head(), row.commits.first());
         },
         [](Row& row) { return QStringLiteral("Checked out detached HEAD at ") + row.commits.first().left(7); }, false,
         0},
        {"adding a worktree", nothing,
         [](WorkspaceStore& store, Row& row) {
             // Folder and new branch are both called "tree", but the folder lies outside the
             // repository.
             store.addWorktree(row.folderIn("tree"), "tree", /*createNewBranch*/ true, std::nullopt,
                               /*openInKelvoGit*/ false);
         },
         [](WorkspaceStore&, Row& row) {
             EXPECT_TRUE(worktreeFolders(row.repository).contains(QFileInfo(row.folderIn("tree")).canonicalFilePath()));
             // The checkout took place in the new worktree; the one the store shows must stay on
             // main at its last commit.
             EXPECT_EQ(row.repository.currentBranch(), "main");
             EXPECT_EQ(row.repository.head(), row.commits.last());
         },
         fixed("Created worktree for tree"), false, 0},
        {"checking out a remote branch to track it", [](Row& row) { row.publishFeature(); },
         [](WorkspaceStore& store, Row&) { store.checkoutTrackingRemoteBranch("origin", "feature"); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.currentBranch(), "feature");
             // The full name of the upstream shows that tracking was set up, which a matching
             // commit alone would not.
             EXPECT_EQ(row.repository.git({"rev-parse", "--symbolic-full-name", "feature@{upstream}"}),
                       "refs/remotes/origin/feature");
         },
         fixed("Checked out & tracking origin/feature")},
        {"discarding a file's changes", [](Row& row) { row.repository.writeFile("a.txt", "changed\n"); },
         [](WorkspaceStore& store, Row&) {
             // Git runs post-checkout after checking out single files too, so putting one path
             // back also ends with the hook's exit code.
             store.discardFile(FileChange{.path = "a.txt", .status = FileStatus::modified, .isStaged = false});
         },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.readFile("a.txt"), "a\n");
             EXPECT_TRUE(row.repository.statusPorcelain().isEmpty());
         },
         fixed("Discarded changes in a.txt")},
        {"taking one side of a conflict",
         [](Row& row) {
             // The setup loop has already made a branch "other", which has to go before the
             // conflicting pair is created.
             row.repository.git({"branch", "-D", "other"});
             makeConflictingBranches(row.repository);
             // The merge has to stop with a conflict here, or the store would have nothing to
             // resolve.
             EXPECT_NE(row.repository.runGit({"merge", "other"}).exitCode, 0);
         },
         [](WorkspaceStore& store, Row&) {
             store.resolveConflict(FileChange{.path = "shared.txt", .status = FileStatus::conflicted}, ConflictSide::theirs);
         },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.readFile("shared.txt"), "theirs\n");
             // Staged: one entry at stage 0, no conflict stages left.
             const QString stages = row.repository.git({"ls-files", "-s", "--", "shared.txt"});
             // An unresolved file is listed once per stage, on several lines. No newline in the
             // output means that a single entry is left.
             EXPECT_EQ(stages.count(u'\n'), 0) << stages.toStdString();
             // An entry reads mode, id, stage, tab, path. Split at spaces, the third part is "0"
             // followed by the tab and the name, hence startsWith.
             EXPECT_TRUE(stages.contains("\t") && stages.split(u' ').value(2).startsWith(u'0')) << stages.toStdString();
         },
         fixed("Resolved shared.txt using Theirs")},
        {"starting a bisect", nothing,
         [](WorkspaceStore& store, Row& row) { store.startBisect("HEAD", row.commits.first()); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_TRUE(isBisecting(row.repository)) << "the session stays";
             EXPECT_EQ(row.repository.head(), bisectExpected(row.repository));
             // HEAD was the bad end of the range, so the first step must have moved away from it.
             EXPECT_NE(row.repository.head(), row.commits.last());
         },
         fixed("Bisect started")},
        {"marking a bisect commit good", startBisect, [](WorkspaceStore& store, Row&) { store.markBisect(true); },
         movedToNextBisectCommit, fixed("Marked good")},
        {"marking a bisect commit bad", startBisect, [](WorkspaceStore& store, Row&) { store.markBisect(false); },
         movedToNextBisectCommit, fixed("Marked bad")},
        {"skipping a bisect commit", startBisect, [](WorkspaceStore& store, Row&) { store.skipBisectCommit(); },
         movedToNextBisectCommit, fixed("Skipped commit")},
        {"ending a bisect", startBisect, [](WorkspaceStore& store, Row&) { store.resetBisect(); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_FALSE(isBisecting(row.repository)) << "the session ends";
             // The session was started from main, so ending it has to bring back the branch and
             // not just its commit.
             EXPECT_EQ(row.repository.currentBranch(), "main");
             EXPECT_EQ(row.repository.head(), row.commits.last());
         },
         fixed("Exited git bisect and restored original HEAD")},
        {"cloning", [](Row& row) { row.publishFeature(); },
         [](WorkspaceStore& store, Row& row) {
             // Clones from the bare repository made by publishFeature, to which main was pushed,
             // into the subfolder "copy".
             store.cloneRepository(row.origin->path(), row.elsewhere.path(), "copy", std::nullopt);
         },
         [](WorkspaceStore& store, Row& row) {
             const QString copy = row.folderIn("copy");
             EXPECT_TRUE(QFileInfo(QDir(copy).filePath("a.txt")).isFile()) << "the clone is complete";
             EXPECT_TRUE(QFileInfo(QDir(copy).filePath(".git")).isDir());
             // Looks the clone up by its path, since its id is not known here.
             const auto added = std::find_if(store.repositories().cbegin(), store.repositories().cend(),
                                             [&copy](const RepositoryItem& item) { return item.localPath == copy; });
             EXPECT_NE(added, store.repositories().cend()) << "the clone is in the library";
         },
         fixed("Cloned copy"), /*hookIsGlobal*/ true},
        {"checking out a pull request", [](Row& row) { row.publishFeature(); },
         [](WorkspaceStore& store, Row& row) {
             // Id and number differ, 50 and 5, so the title shows that the number is the one
             // reported.
             store.checkoutPullRequestBranch(
                 GitHubPullRequest{.id = 50, .number = 5, .head = {.ref = "feature", .sha = row.featureTip}});
         },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.currentBranch(), "feature");
             EXPECT_EQ(row.repository.head(), row.featureTip);
         },
         fixed("Checked out PR #5 (feature)")},
        {"checking out a merge request", [](Row& row) { row.publishFeature(); },
         [](WorkspaceStore& store, Row& row) {
             // The title uses the iid, giving "!3". The branch must end at featureTip, the commit
             // published on origin.
             store.checkoutMergeRequestBranch(GitLabMergeRequest{.iid = 3, .sourceBranch = "feature", .sha = row.featureTip});
         },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.currentBranch(), "feature");
             EXPECT_EQ(row.repository.head(), row.featureTip);
         },
         fixed("Checked out !3 (feature)")},
        {"undoing a switch of branch",
         [](Row& row) { row.repository.git({"checkout", "-q", "other"}); },
         [](WorkspaceStore& store, Row& row) {
             // As a switch from main to other made here records it.
             store.recordUndoAction(GitUndoAction{.kind = GitUndoAction::Kind::checkout,
                                                  .previousHeadSHA = row.commits.last(),
                                                  .previousBranchName = QStringLiteral("main"),
                                                  .repositoryID = store.activeRepositoryID(),
                                                  .leftBranchName = "other",
                                                  .leftHeadSHA = row.commits.first()});
             // The record agrees with the repository: "other" was created right after the first
             // commit and main stands at the fifth, so undoing goes from c1 back to c5.
             store.performSmartUndo();
         },
         [](WorkspaceStore&, Row& row) { EXPECT_EQ(row.repository.currentBranch(), "main"); }, fixed("Switched back to main")},
        {"undoing the last checkout from the reflog", [](Row& row) { row.repository.git({"checkout", "-q", "other"}); },
         [](WorkspaceStore& store, Row&) { store.undoLastGitAction(); },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.currentBranch(), "main");
             EXPECT_EQ(row.repository.head(), row.commits.last());
         },
         [](Row& row) {
             // HEAD@{0} is the switch to other and HEAD@{1} the commit that made c5, which is why
             // the title has c5's short id and the word "commit".
             return QStringLiteral("Undid to HEAD@{1} (%1: commit)").arg(row.commits.last().left(7));
         }},
        {"restacking a branch, then returning",
         [](Row& row) {
             // Removes "other" so that the stacked branch is the only one to restack, which gives
             // the 1 in the title.
             row.repository.git({"branch", "-D", "other"});
             // Starts at c3, two commits behind main, so there is something to rebase.
             row.repository.git({"checkout", "-q", "-b", "stacked", row.commits[2]});
             row.before = row.repository.commitFile("stacked.txt", "stacked\n", "Stacked work");
             row.repository.git({"checkout", "-q", "main"});
         },
         [](WorkspaceStore& store, Row&) {
             store.openStackedBranchesSheet();
             // The stack is loaded asynchronously; restacking waits until it holds at least one
             // branch.
             ASSERT_TRUE(waitFor([&] { return !store.isLoadingBranchStack() && !store.stackedBranchNodes().isEmpty(); }));
             store.restackAllBranches();
         },
         [](WorkspaceStore&, Row& row) {
             EXPECT_EQ(row.repository.currentBranch(), "main") << "back where it started";
             // The merge base is main's last commit only if stacked now sits on top of main;
             // before the restack it was c3.
             EXPECT_EQ(row.repository.git({"merge-base", "main", "stacked"}), row.commits.last()) << "rebased onto main";
             EXPECT_NE(row.repository.git({"rev-parse", "stacked"}), row.before);
         },
         fixed("Restacked 1 stacked branch(es) cleanly!")},
    };

    for (const Case& c : cases) {
        Row row;
        // Gives every row the same history: c1 adds a.txt and c2 to c5 add a file each on main,
        // while "other" stays at c1. So commits.first() is the tip of other and commits.last() the
        // tip of main.
        for (int number = 1; number <= 5; ++number) {
            row.commits.append(row.repository.commitFile(number == 1 ? "a.txt" : QStringLiteral("c%1.txt").arg(number),
                                                         number == 1 ? "a\n" : QByteArray::number(number),
                                                         QStringLiteral("c%1").arg(number)));
            if (number == 1) row.repository.createBranch("other");
        }
        // Has to run before the hook is installed, or the checkouts in it would exit with 2 as
        // well.
        c.prepare(row);
        // Declared outside the branch so that the settings last through the action. Being declared
        // after row, it is destroyed first, while the hooks folder still exists.
        std::unique_ptr<GlobalHooks> globalHooks;
        if (c.hookIsGlobal) {
            installFailingPostCheckoutHook(row.folderIn("hooks"));
            globalHooks = std::make_unique<GlobalHooks>(row.folderIn("hooks"));
        } else {
            installFailingPostCheckoutHook(row.repository.filePath(".git/hooks"));
        }
        const RepositoryItem item = itemFor(row.repository, "repo");
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        refreshAndWait(*store);
        // Taken after the refresh and directly before the action, so that only points added by the
        // action count.
        row.undoPoints = store->undoStack().size();
        // Toasts of the row before would otherwise satisfy the wait below at once.
        toasts.clear();

        c.act(*store, row);
        // An error toast ends the wait too, so an unexpected failure shows up by its title instead
        // of as a timeout. Operations use different busy flags, so all of them must be down before
        // the repository is inspected.
        ASSERT_TRUE(waitFor([&] {
            return std::any_of(toasts.cbegin(), toasts.cend(),
                               [](const ToastMessage& toast) { return toast.isError || toast.title.contains(hookText); }) &&
                   !store->isRunningGitOperation() && !store->isRunningBisectStep() && !store->isRestacking();
        })) << c.label;

        SCOPED_TRACE(c.label);
        c.checkGitLeft(*store, row);
        const ToastMessage& reported = toasts.last();
        // For the first row this reads "Checked out other, but the post-checkout hook failed:
        // git-lfs was not found on your path".
        EXPECT_EQ(reported.title, c.doneTitle(row) + QStringLiteral(", but the post-checkout hook failed: ") + hookText);
        EXPECT_EQ(reported.symbol, QStringLiteral("exclamationmark.triangle.fill"));
        EXPECT_FALSE(reported.isError);
        // As after any such work: the repository git worked in is reloaded, and a switch of branch can be undone.
        if (store->activeRepositoryID() == item.id) {
            const QString branch = row.repository.currentBranch();
            // Git gives no branch name for a detached HEAD, where the store shows detachedHeadText
            // instead.
            EXPECT_EQ(store->activeRepository()->currentBranch, branch.isEmpty() ? detachedHeadText : branch);
        }
        if (c.undoPointsAdded) {
            EXPECT_EQ(store->undoStack().size(), row.undoPoints + *c.undoPointsAdded);
        }
    }
}

// The folder batch reports each repository in its own row: a switch done before the hook failed is a
// success that carries the hook's words.
TEST_F(StoreFailingCheckoutHook, ABatchSwitchDoneBeforeTheHookFailedSucceedsWithItsWords) {
    TempRepo repository;
    repository.commitFile("a.txt", "a\n", "First");
    repository.createBranch("other");
    installFailingPostCheckoutHook(repository.filePath(".git/hooks"));
    const LogicalFolder folder{.name = "folder"};
    RepositoryItem item = itemFor(repository, "repo");
    // Ties the repository to the folder by id; both are then handed to the store before the batch
    // starts.
    item.logicalFolderID = folder.id;
    store->setLogicalFolders({folder});
    store->setRepositories({item});

    // The outcome comes back through the returned future, and its result is read only once it has
    // finished.
    auto batch = store->batchBranchOperationInFolder(folder, {item.id}, "other", /*createIfMissing*/ false);
    ASSERT_TRUE(waitFor([&] { return batch.isFinished(); }));
    ASSERT_EQ(batch.result().size(), 1);
    // The branch is checked in the repository itself, so the status "succeeded" is backed by a
    // real switch.
    EXPECT_EQ(repository.currentBranch(), "other");
    EXPECT_EQ(batch.result().first().status, FolderBatchRepoResult::Status::succeeded);
    EXPECT_EQ(batch.result().first().message,
              QStringLiteral("Switched to other, but the post-checkout hook failed: ") + hookText);
}

// The counterpart to the rows above: with the same hook installed, a checkout that git refuses
// must stay an error. First the branch does not exist, then the index is locked.
TEST_F(StoreFailingCheckoutHook, StillReportsACheckoutThatDidNotHappenAsFailed) {
    TempRepo repository;
    repository.commitFile("a.txt", "a\n", "First");
    installFailingPostCheckoutHook(repository.filePath(".git/hooks"));
    const RepositoryItem item = itemFor(repository, "repo");
    store->setRepositories({item});
    store->setActiveRepositoryID(item.id);
    refreshAndWait(*store);

    store->checkoutBranch(Branch{.name = "missing"});
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_EQ(repository.currentBranch(), QStringLiteral("main"));

    // On the branch already, a checkout git refuses on its own (another git holds the index) is no hook's.
    toasts.clear();
    // Git creates index.lock itself before it writes the index and gives up if the file is already
    // there. As main is checked out anyway, being on the wanted branch is not enough to call the
    // checkout done.
    repository.writeFile(".git/index.lock", {});
    store->checkoutBranch(Branch{.name = "main"});
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty() && !store->isRunningGitOperation(); }));
    EXPECT_TRUE(toasts.last().isError);
    // The title must carry git's own message, which names the lock file, and not the hook's words.
    EXPECT_TRUE(toasts.last().title.contains(QStringLiteral("index.lock"))) << toasts.last().title.toStdString();
}

}  // namespace
