/*
 * Runs the store's branch actions against a real repository: create, check out, rename, delete,
 * merge, rebase and the drop of one branch on another. Most tests prepare the history with git,
 * refresh the store so that it knows the branches, run one action and wait for its toast. They
 * then compare the toast with the refs and files in the repository and with the undo stack, which
 * gets an entry only when something has really changed. The refresh matters because branch records
 * are copies with ids made anew by each load.
 */
#include "StoreActionTestSupport.h"

#include "Core/Models/ShortCommitID.h"

#include <algorithm>

namespace {

class BranchesTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        repo.commitFile("a.txt", "base\n", "Base");
    }

    // The store's record of a local branch after a reload (which gives every branch a new id).
    Branch localBranch(const QString& name) {
        refreshAndWait(*store);
        // Remote branches are passed over, since a remote may have a branch of the same name.
        for (const Branch& branch : active().branches) {
            if (!branch.isRemote && branch.name == name) return branch;
        }
        ADD_FAILURE() << "no branch " << name.toStdString();
        // The failure is already recorded; the empty branch only lets the test go on to its end.
        return {};
    }

    // main and feature both change a.txt's only line.
    void makeConflictingBranches() {
        // feature starts at the base commit, so both sides change the same line from "base", and
        // neither a merge nor a rebase can settle it alone. main is left checked out.
        repo.createBranch("feature");
        repo.checkout("feature");
        repo.commitFile("a.txt", "feature\n", "Feature change");
        repo.checkout("main");
        repo.commitFile("a.txt", "main\n", "Main change");
    }
};

const QString branchSymbol = QStringLiteral("arrow.triangle.branch");

} // namespace

TEST_F(BranchesTest, CreatesABranchFromTheTypedNameWithItsSpacesAsHyphens) {
    // Blanks at both ends are dropped and the one inside becomes a hyphen: "  feature login  "
    // gives "feature-login". The second argument asks to switch to the new branch.
    expectSuccess(toastAfter([&] { store->createBranch(QStringLiteral("  feature login  "), true); }),
                  QStringLiteral("Created branch feature-login"), branchSymbol);
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("feature-login"));

    expectSuccess(toastAfter([&] { store->createBranch(QStringLiteral("side"), false); }),
                  QStringLiteral("Created branch side"), branchSymbol);
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("feature-login")) << "created without switching";
    EXPECT_TRUE(repo.branches().contains(QStringLiteral("side")));
}

TEST_F(BranchesTest, BlankNamesDoNothingAtAll) {
    const Branch main = localBranch(QStringLiteral("main"));
    EXPECT_TRUE(showsNoToast([&] {
        // Spaces, tabs and newlines all count as blank, so trimming leaves an empty name and the
        // action ends without a word.
        store->createBranch(QStringLiteral(" \n\t "), true);
        store->renameBranch(main, QStringLiteral("   "));
    }));
    EXPECT_EQ(repo.branches(), QStringList{"main"});
}

TEST_F(BranchesTest, NamesThatGitWouldReadAsOptionsAreRefusedWithAToastThatSaysWhy) {
    repo.createBranch("feature");
    const Branch feature = localBranch(QStringLiteral("feature"));
    struct Case {
        const char* what;
        std::function<void()> action;
    };
    // Each entry hands a store action a name that begins with a dash, in one case only after
    // trimming. Passed on to git unchecked, "--abort" or "--all" would act as a switch instead of
    // naming a branch.
    const QList<Case> cases{
        {"create", [&] { store->createBranch(QStringLiteral("-f"), true); }},
        {"create, with leading blanks", [&] { store->createBranch(QStringLiteral("  --orphan x"), true); }},
        {"rename", [&] { store->renameBranch(feature, QStringLiteral("--force")); }},
        {"merge", [&] { store->mergeBranch(QStringLiteral("--abort")); }},
        {"rebase", [&] { store->rebaseOnto(QStringLiteral("--root")); }},
        {"checkout", [&] { store->checkoutBranch(Branch{.name = QStringLiteral("-b")}); }},
        {"delete", [&] { store->deleteBranch(Branch{.name = QStringLiteral("--all")}, true); }},
    };
    for (const Case& refused : cases) {
        const ToastMessage toast = toastAfter(refused.action);
        expectFailure(toast);
        // The wording shows that the refusal comes from the name check and not from some other git
        // error.
        EXPECT_TRUE(toast.title.contains(QStringLiteral("would read as an option"))) << refused.what << ": "
                                                                                     << toast.title.toStdString();
    }
    EXPECT_EQ(repo.branches(), (QStringList{"feature", "main"}));
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
    // A refused action must not leave an undo entry, as there is nothing to take back.
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(BranchesTest, ANameGitCannotStoreBesideTheBranchesThereIsRefusedSayingWhy) {
    repo.createBranch("feature");
    // Git treats branch names as paths: with "fix/crash" there, "fix" is taken as a folder, and
    // "feature" as a file cannot also hold "feature/login".
    repo.createBranch("fix/crash");
    struct Case {
        const char* typed;
        const char* toast;
    };
    // The cases cover a parent that is a branch, a name that is already a folder, a deeper name
    // typed with blanks around it, an exact duplicate and a name git's rules forbid.
    for (const Case& c : {
             Case{"feature/login", "A branch named \u201Cfeature\u201D exists, so no branch can start with \u201Cfeature/\u201D."},
             Case{"fix", "A branch \u201Cfix/crash\u201D exists, so no branch can be named \u201Cfix\u201D."},
             Case{" fix/crash/more ", "A branch named \u201Cfix/crash\u201D exists, so no branch can start with \u201Cfix/crash/\u201D."},
             Case{"main", "A branch named \u201Cmain\u201D already exists."},
             Case{"a..b", "\u201Ca..b\u201D is not a valid branch name."},
         }) {
        const ToastMessage toast = toastAfter([&] { store->createBranch(QString::fromUtf8(c.typed), true); });
        expectFailure(toast);
        EXPECT_EQ(toast.title, QString::fromUtf8(c.toast)) << c.typed;
    }
    EXPECT_EQ(repo.branches(), (QStringList{"feature", "fix/crash", "main"}));
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
}

TEST_F(BranchesTest, CheckingOutABranchRecordsHowToSwitchBack) {
    // Taken before the switch; the undo entry has to hold this commit and not the one checked out
    // afterwards.
    const QString mainHead = repo.head();
    repo.createBranch("feature");
    const Branch feature = localBranch(QStringLiteral("feature"));

    expectSuccess(toastAfter([&] { store->checkoutBranch(feature); }), QStringLiteral("Checked out feature"), branchSymbol);

    EXPECT_EQ(repo.currentBranch(), QStringLiteral("feature"));
    EXPECT_EQ(active().currentBranch, QStringLiteral("feature")) << "reloaded before the toast";
    ASSERT_EQ(store->undoStack().size(), 1);
    const GitUndoAction& undo = store->undoStack().first();
    EXPECT_EQ(undo.kind, GitUndoAction::Kind::checkout);
    EXPECT_EQ(undo.title, QStringLiteral("Switched to feature"));
    EXPECT_EQ(undo.detail, QStringLiteral("Switch back to main"));
    EXPECT_EQ(undo.previousHeadSHA, mainHead);
    EXPECT_EQ(undo.previousBranchName, QStringLiteral("main"));
    // The affected branch is for entries that concern a particular branch, such as a deletion; a
    // checkout needs only the previous one.
    EXPECT_EQ(undo.affectedBranchName, std::nullopt);
}

TEST_F(BranchesTest, ACheckoutGitRefusesShowsGitsMessageAndRecordsNothing) {
    makeConflictingBranches();
    const Branch feature = localBranch(QStringLiteral("feature"));
    // The two branches differ in a.txt, so switching would overwrite this uncommitted edit, and
    // git refuses.
    repo.writeFile("a.txt", "local edit\n");

    const ToastMessage toast = toastAfter([&] { store->checkoutBranch(feature); });

    expectFailure(toast);
    EXPECT_TRUE(toast.title.contains(QStringLiteral("a.txt"))) << toast.title.toStdString();
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
    EXPECT_EQ(repo.readFile("a.txt"), QByteArray("local edit\n"));
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(BranchesTest, RenamesABranch) {
    const Branch main = localBranch(QStringLiteral("main"));
    // The new name is trimmed like a typed name for a new branch.
    expectSuccess(toastAfter([&] { store->renameBranch(main, QStringLiteral(" trunk ")); }),
                  QStringLiteral("Renamed main \u2192 trunk"), QStringLiteral("pencil"));
    EXPECT_EQ(repo.branches(), QStringList{"trunk"});
}

TEST_F(BranchesTest, AnUnmergedBranchIsDeletedOnlyWhenForced) {
    repo.createBranch("feature");
    repo.checkout("feature");
    // This commit is reachable from feature only, so deleting the branch without force would lose
    // it, and git declines.
    const QString tip = repo.commitFile("b.txt", "b\n", "Unmerged work");
    repo.checkout("main");
    const Branch feature = localBranch(QStringLiteral("feature"));
    ASSERT_FALSE(feature.lastCommitShortSHA.isEmpty());

    // The second argument is the force flag. A refusal must come back as an error, leaving the
    // choice to force with the caller.
    expectFailure(toastAfter([&] { store->deleteBranch(feature, false); }));
    EXPECT_TRUE(repo.branches().contains(QStringLiteral("feature"))) << "never escalated to a forced delete";
    EXPECT_TRUE(store->undoStack().isEmpty());

    expectSuccess(toastAfter([&] { store->deleteBranch(feature, true); }), QStringLiteral("Deleted branch feature"),
                  QStringLiteral("trash"));
    EXPECT_EQ(repo.branches(), QStringList{"main"});
    ASSERT_EQ(store->undoStack().size(), 1);
    const GitUndoAction& undo = store->undoStack().first();
    EXPECT_EQ(undo.kind, GitUndoAction::Kind::deleteBranch);
    EXPECT_EQ(undo.title, QStringLiteral("Deleted branch feature"));
    // The text shows the short hash, while the entry itself keeps the full one, which recreates
    // the branch without ambiguity.
    EXPECT_EQ(undo.detail, QStringLiteral("Recreate feature at ") + shortCommitID(tip));
    EXPECT_EQ(undo.previousHeadSHA, tip) << "the full hash, read from git before the deletion";
    EXPECT_EQ(undo.affectedBranchName, QStringLiteral("feature"));
}

TEST_F(BranchesTest, ADeletedBranchIsRecordedAtItsTipInGitNotTheListedOne) {
    repo.createBranch("merged");
    Branch merged = localBranch(QStringLiteral("merged"));
    // Without the listed hash, the undo entry can get the tip only by asking git.
    merged.lastCommitShortSHA.clear();
    expectSuccess(toastAfter([&] { store->deleteBranch(merged, false); }), QStringLiteral("Deleted branch merged"),
                  QStringLiteral("trash"));
    ASSERT_EQ(store->undoStack().size(), 1);
    // The branch was made at HEAD and nothing was committed since, so both name the same commit.
    EXPECT_EQ(store->undoStack().first().previousHeadSHA, repo.head());
}

TEST_F(BranchesTest, MergesABranchAndRecordsThePreMergeHead) {
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitFile("b.txt", "b\n", "Feature work");
    repo.checkout("main");
    // Lets main move on as well, so git cannot fast-forward and has to make a merge commit.
    repo.commitFile("c.txt", "c\n", "Main work");
    const QString preMerge = repo.head();
    refreshAndWait(*store);

    expectSuccess(toastAfter([&] { store->mergeBranch(QStringLiteral("feature")); }),
                  QStringLiteral("Merged feature into main"), QStringLiteral("arrow.triangle.merge"));

    EXPECT_TRUE(repo.fileExists("b.txt"));
    // The first parent of a merge commit is the tip of the branch merged into, here main as it was
    // before.
    EXPECT_EQ(repo.git({"rev-parse", "HEAD^1"}), preMerge);
    ASSERT_EQ(store->undoStack().size(), 1);
    const GitUndoAction& undo = store->undoStack().first();
    EXPECT_EQ(undo.kind, GitUndoAction::Kind::merge);
    EXPECT_EQ(undo.title, QStringLiteral("Merged feature"));
    EXPECT_EQ(undo.detail, QStringLiteral("Reset HEAD back to pre-merge ") + preMerge.left(7));
    EXPECT_EQ(undo.previousHeadSHA, preMerge);
}

// git exits 0 having done nothing ("Already up to date", "Current branch main is up to date"): HEAD tells.
TEST_F(BranchesTest, AMergeOrRebaseWithNothingToDoSaysSoAndLeavesNothingToUndo) {
    // feature stays at the base commit while main goes one further, so main already contains it:
    // there is nothing to merge and nothing to replay.
    repo.createBranch("feature");
    repo.commitFile("c.txt", "c\n", "Main work");
    const QString head = repo.head();
    refreshAndWait(*store);

    for (const auto& [label, action] : {std::pair<const char*, std::function<void()>>{
                                            "merge", [&] { store->mergeBranch(QStringLiteral("feature")); }},
                                        {"rebase", [&] { store->rebaseOnto(QStringLiteral("feature")); }}}) {
        expectSuccess(toastAfter(action), QStringLiteral("Already up to date with feature"),
                      QStringLiteral("checkmark.circle"));
        // An unchanged HEAD is the sign the store can go by, as the exit code is the same as for a
        // merge that did something.
        EXPECT_EQ(repo.head(), head) << label;
        EXPECT_EQ(repo.currentBranch(), QStringLiteral("main")) << label;
        EXPECT_TRUE(store->undoStack().isEmpty()) << label;
    }
}

TEST_F(BranchesTest, AMergeThatStopsOnConflictsIsReloadedBeforeTheErrorToast) {
    makeConflictingBranches();
    refreshAndWait(*store);

    const ToastMessage toast = toastAfter([&] { store->mergeBranch(QStringLiteral("feature")); });

    expectFailure(toast);
    EXPECT_TRUE(toast.title.contains(QStringLiteral("Merge conflict in a.txt"))) << toast.title.toStdString();
    // Read right after the toast without another refresh, so the reload has to come first; the
    // user then finds the conflict view already in place.
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::merging) << "on screen when the toast shows";
    // The merge is not finished, so there is no completed step to undo yet.
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(BranchesTest, RebasesTheCheckedOutBranchOntoAnother) {
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitFile("b.txt", "b\n", "Feature work");
    repo.checkout("main");
    repo.commitFile("c.txt", "c\n", "Main work");
    repo.checkout("feature");
    refreshAndWait(*store);

    expectSuccess(toastAfter([&] { store->rebaseOnto(QStringLiteral("main")); }),
                  QStringLiteral("Rebased feature onto main"), QStringLiteral("arrow.triangle.swap"));
    // Newest first: the feature commit now sits on top of main's work, with no merge commit
    // between them.
    EXPECT_EQ(repo.logSubjects(), (QStringList{"Feature work", "Main work", "Base"}));
}

TEST_F(BranchesTest, ARebaseThatStopsOnConflictsIsReloadedBeforeTheErrorToast) {
    makeConflictingBranches();
    // A rebase moves the checked-out branch, so feature has to be the current one here, unlike in
    // the merge test.
    repo.checkout("feature");
    refreshAndWait(*store);

    expectFailure(toastAfter([&] { store->rebaseOnto(QStringLiteral("main")); }));
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::rebasing);
}

TEST_F(BranchesTest, DeletesARemoteBranchOnOriginWhenItNamesNoRemote) {
    TempRepo remote(TempRepo::Kind::bare);
    repo.addRemote("origin", remote.path());
    repo.createBranch("feature");
    repo.git({"push", "origin", "main", "feature"});

    // remoteName is left unset in this record, and the action then falls back to origin.
    expectSuccess(toastAfter([&] { store->deleteRemoteBranch(Branch{.name = QStringLiteral("feature"), .isRemote = true,
                                                                      .followedRemoteRef = "refs/heads/feature"}); }),
                  QStringLiteral("Deleted origin/feature"), QStringLiteral("trash"));
    // Asked of the bare repository itself, as dropping only the local tracking ref would not count
    // as a deletion.
    EXPECT_EQ(remote.branches(), QStringList{"main"});
}

TEST_F(BranchesTest, ARemoteWhoseNameHoldsASlashOwnsItsBranchesAndTheirDeletion) {
    TempRepo teamUp(TempRepo::Kind::bare), team(TempRepo::Kind::bare);
    // The two names overlap on purpose: a tracking ref under team/up/ also begins with team/, so
    // cutting at the first slash would give the branch "up/release/2" of the remote team.
    repo.addRemote("team/up", teamUp.path());
    repo.addRemote("team", team.path());
    // Pushes main under two names, the second of which contains a slash itself.
    repo.git({"push", "--quiet", "team/up", "main", "main:release/2"});
    repo.git({"push", "--quiet", "team", "main:dev"});
    repo.git({"fetch", "--quiet", "--all"});
    refreshAndWait(*store);

    QStringList remoteBranches;
    for (const Branch& branch : active().branches)
        if (branch.isRemote) remoteBranches << branch.remoteName.value_or("(none)") + " : " + branch.name;
    remoteBranches.sort();
    // Both slashes are assigned correctly: remote "team/up" with branch "release/2", and not
    // "team" with "up/release/2".
    EXPECT_EQ(remoteBranches, QStringList({"team : dev", "team/up : main", "team/up : release/2"}));

    Branch release;
    for (const Branch& branch : active().branches)
        if (branch.isRemote && branch.name == u"release/2") release = branch;
    expectSuccess(toastAfter([&] { store->deleteRemoteBranch(release); }), "Deleted team/up/release/2",
                  QStringLiteral("trash"));
    // Only the remote that owns the branch has lost it; the one with the shorter name is
    // untouched.
    EXPECT_EQ(teamUp.branches(), QStringList{"main"});
    EXPECT_EQ(team.branches(), QStringList{"dev"});
}

TEST_F(BranchesTest, ABranchDroppedOnAnotherAsksWhatToDoAndMergesOnRequest) {
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitFile("b.txt", "b\n", "Feature work");
    repo.checkout("main");
    refreshAndWait(*store);  // branch ids are made by each load: take both from the same one
    const QList<Branch> branches = active().branches;
    const auto named = [&](const QString& name) {
        // The result is dereferenced without a check, so the name asked for must be in the list.
        return *std::find_if(branches.cbegin(), branches.cend(), [&](const Branch& branch) { return branch.name == name; });
    };
    const Branch feature = named(QStringLiteral("feature"));
    const Branch main = named(QStringLiteral("main"));

    // The first argument is the id of the dragged branch as text, the second the branch it was
    // dropped on. A refused drop returns false and opens no prompt.
    EXPECT_FALSE(store->dropBranch(main.id.toString(), main)) << "dropped on itself";
    EXPECT_FALSE(store->dropBranch(QStringLiteral("not a branch"), main));
    EXPECT_FALSE(store->dropBranch(QUuid::createUuid().toString(), main)) << "no such branch";
    EXPECT_EQ(store->branchDropPrompt(), std::nullopt);

    // The id is given without braces here, while other calls pass it with them; both forms are
    // understood.
    ASSERT_TRUE(store->dropBranch(feature.id.toString(QUuid::WithoutBraces), main));
    ASSERT_TRUE(store->branchDropPrompt().has_value());
    EXPECT_EQ(store->branchDropPrompt()->sourceBranch, feature);
    EXPECT_EQ(store->branchDropPrompt()->targetBranch, main);

    expectSuccess(toastAfter([&] { store->mergeDroppedBranch(); }), QStringLiteral("Merged feature into main"),
                  QStringLiteral("arrow.triangle.merge"));
    // Choosing an action closes the prompt.
    EXPECT_EQ(store->branchDropPrompt(), std::nullopt);
    EXPECT_TRUE(repo.fileExists("b.txt"));
}

// Git lets a branch be named like a ref ("refs/tags/v1"). Dropped on the checked-out branch, it is merged, or
// rebased onto, as that branch, never as the tag its name spells.
TEST_F(BranchesTest, ABranchNamedLikeARefIsMergedAndRebasedOntoAsThatBranch) {
    struct Case {
        const char* label;
        // A pointer to the store's method, so that merge and rebase can share the same long setup.
        void (WorkspaceStore::*act)();
    };
    for (const Case& c : {Case{"merge", &WorkspaceStore::mergeDroppedBranch},
                          Case{"rebase", &WorkspaceStore::rebaseOntoDroppedBranch}}) {
        SCOPED_TRACE(c.label);
        // Both rounds use one repository. This puts main back on its very first commit, so the
        // second round does not inherit the work merged in the first.
        repo.git({"checkout", "-q", "-B", "main", repo.git({"rev-list", "--max-parents=0", "HEAD"})});
        // In the first round there is no tag yet and this command fails, which does not matter as
        // its result is not looked at.
        repo.runGit({"tag", "-d", "v1"});
        // The branch's full ref is refs/heads/refs/tags/v1. Its short name is therefore the same
        // text as the full name of the tag v1 made below.
        repo.git({"branch", "-f", "refs/tags/v1", "main"});
        repo.checkout("refs/tags/v1");
        const QString branchTip = repo.commitFile("branch.txt", "branch\n", "Work of the branch");
        repo.checkout("main");
        repo.commitFile("tag.txt", "tag\n", "Tagged work");
        repo.git({"tag", "v1"});
        // Takes main back off the tagged commit, so tag.txt can now be reached through the tag
        // alone and its presence later would betray that the tag was used.
        repo.git({"reset", "-q", "--hard", "HEAD~1"});
        // Gives main a commit of its own, so the merge has two sides and the rebase has something
        // to replay.
        repo.commitFile("main.txt", "main\n", "Main work");
        refreshAndWait(*store);  // both ids from the same load
        const QList<Branch> branches = active().branches;
        const auto named = [&](const QString& name) {
            return *std::find_if(branches.cbegin(), branches.cend(),
                                 [&](const Branch& branch) { return !branch.isRemote && branch.name == name; });
        };
        ASSERT_TRUE(store->dropBranch(named("refs/tags/v1").id.toString(), named("main")));

        // Calls the method of this round on the store; the toast is waited for so that git has
        // finished before the checks.
        toastAfter([&] { (store.get()->*c.act)(); });

        EXPECT_EQ(repo.git({"merge-base", "--is-ancestor", branchTip, "HEAD"}), "") << "the branch's work is in";
        EXPECT_FALSE(repo.fileExists("tag.txt")) << "the tag's work is not";
        EXPECT_TRUE(repo.fileExists("branch.txt"));
    }
}

TEST_F(BranchesTest, WithoutAnActiveRepositoryNothingRuns) {
    store->setActiveRepositoryID(std::nullopt);
    // Neither action may fall back to the repository that was active before, nor complain: without
    // a repository they simply return.
    EXPECT_TRUE(showsNoToast([&] {
        store->createBranch(QStringLiteral("feature"), true);
        store->mergeBranch(QStringLiteral("main"));
    }));
    EXPECT_EQ(repo.branches(), QStringList{"main"});
}
