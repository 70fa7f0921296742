/*
 * Exercises the store's smart undo against real git in a temporary repository: the newest record
 * is taken off a stack and its action reversed. A test either writes a GitUndoAction by hand and
 * pushes it with record(), or lets the store's own merge, checkout or branch deletion make one.
 * undoToast() then runs the undo and returns its toast once the busy flag is down, and the test
 * compares toast, stack and repository. For commits, checkouts and merges the record must also
 * match where HEAD is when the undo starts, or the undo is refused.
 */
#include "StoreActionTestSupport.h"

#include <functional>

namespace {

// Symbol of a toast for an undo that worked; refused and failed undos carry the exclamation mark
// triangle instead.
const QString undoneSymbol = QStringLiteral("arrow.uturn.backward.circle.fill");

class SmartUndoTest : public StoreActionTest {
protected:
    // The base class has to set up first, since the commit goes into its repository. Tests
    // therefore start on main with a.txt holding "base" and with one known commit to return to.
    void SetUp() override {
        StoreActionTest::SetUp();
        base = repo.commitFile("a.txt", "base\n", "Base");
    }

    // Records `action` as made in the active repository.
    void record(GitUndoAction action) {
        // The action is taken by value so it can be stamped here. The stamp matters: a record
        // whose repository is not the active one is dropped instead of reversed.
        action.repositoryID = repositoryID;
        store->recordUndoAction(action);
    }

    // Runs one smart undo and waits until it has ended, busy flag included.
    void undoAndWait() {
        store->performSmartUndo();
        EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    }

    // Runs one smart undo and returns the toast it shows. The toast and the lowered busy flag are
    // separate events, so the flag is awaited too: an undo requested while it is still up would be
    // ignored, and git commands of the test could run into those of the store.
    ToastMessage undoToast() {
        const ToastMessage toast = toastAfter([&] { store->performSmartUndo(); });
        EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
        return toast;
    }

    // Compares the index with HEAD and gives one path per line without a final newline, so two
    // staged files read "a.txt\nc.txt". Unstaged edits and untracked files do not show up.
    QString stagedPaths() const { return repo.git({"diff", "--cached", "--name-only"}); }

    // Hash of the commit made in SetUp. Toasts quote its first seven characters, hence
    // base.left(7) in the expected texts.
    QString base;
};

} // namespace

// Runs one table of records through the same steps: prepare, record, refresh, undo, compare, clean
// up. The cases share one repository, so each must begin at base on a clean main, which the end of
// the loop restores.
TEST_F(SmartUndoTest, ReversesEachKindOfRecordAndSaysWhatItDid) {
    struct Case {
        const char* what;
        std::function<GitUndoAction()> prepare;  // brings the repository to after the action
        std::function<QString()> toast;
        std::function<void()> check;
    };
    // Written by the prepare step of the deleted branch case and read again by its check, which is
    // why it lives outside the table and is captured by reference.
    QString otherTip;
    // Builds a prepare step that leaves HEAD two commits past base with an uncommitted edit on
    // top. Its record names no branch or commit that was left, and reset and reflog records are
    // still reversed without them, unlike a commit record.
    const auto committedTwice = [&](GitUndoAction::Kind kind) {
        // The kind is copied into the inner lambda because the parameter is gone by the time the
        // table calls it.
        return [&, kind] {
            repo.commitFile("a.txt", "second\n", "Second");
            repo.commitFile("a.txt", "third\n", "Third");
            repo.writeFile("a.txt", "dirty\n");
            return GitUndoAction{.kind = kind, .previousHeadSHA = base};
        };
    };
    // The empty status is the telling part: a.txt was dirty before the undo, and a reset that
    // keeps local edits would have refused or left it changed.
    const auto backAtBase = [&] {
        EXPECT_EQ(repo.head(), base);
        EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
        EXPECT_EQ(repo.statusPorcelain(), QString()) << "a hard reset";
    };
    const QList<Case> cases{
        {"commit",
         [&] {
             // The commit adds a new file, so moving the branch back while leaving the index alone
             // shows up as a staged addition, "A  b.txt".
             repo.commitFile("b.txt", "b\n", "Second");
             return GitUndoAction{.kind = GitUndoAction::Kind::commit, .previousHeadSHA = base,
                                  .leftBranchName = "main", .leftHeadSHA = repo.head()};
         },
         [] { return QStringLiteral("Undid commit (changes restored to staged)"); },
         [&] {
             EXPECT_EQ(repo.head(), base);
             EXPECT_EQ(repo.statusPorcelain(), QStringLiteral("A  b.txt"));
             // Looks at the store's own list and not at git, so it fails if the undo moved HEAD
             // without loading the working copy again.
             ASSERT_EQ(active().workingCopyFiles.size(), 1) << "reloaded";
             EXPECT_TRUE(active().workingCopyFiles.first().isStaged);
         }},
        {"checkout back to the branch left",
         [&] {
             repo.createBranch("feature");
             repo.checkout("feature");
             const QString tip = repo.commitFile("f.txt", "f\n", "Feature");
             // Both a previous branch and a previous commit are given. The branch wins: the undo
             // ends on main and not on a detached HEAD at base.
             return GitUndoAction{.kind = GitUndoAction::Kind::checkout, .previousHeadSHA = base,
                                  .previousBranchName = QStringLiteral("main"), .leftBranchName = "feature",
                                  .leftHeadSHA = tip};
         },
         [] { return QStringLiteral("Switched back to main"); },
         [&] {
             EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
             EXPECT_FALSE(repo.fileExists("f.txt"));
         }},
        {"checkout back to a commit when no branch was left",
         [&] {
             const QString tip = repo.commitFile("a.txt", "second\n", "Second");
             // An empty branch name means HEAD was on no branch before the checkout, so the undo
             // has only the commit to go by and must leave HEAD detached there.
             return GitUndoAction{.kind = GitUndoAction::Kind::checkout, .previousHeadSHA = base,
                                  .previousBranchName = QString(), .leftBranchName = "main", .leftHeadSHA = tip};
         },
         [&] { return QStringLiteral("Returned to ") + base.left(7); },
         [&] {
             EXPECT_EQ(repo.head(), base);
             EXPECT_TRUE(repo.currentBranch().isEmpty()) << "detached";
         }},
        {"deleted branch, at its recorded tip",
         [&] {
             repo.createBranch("feature");
             repo.checkout("feature");
             otherTip = repo.commitFile("f.txt", "f\n", "Feature");
             repo.checkout("main");
             // Capital -D is needed because feature holds a commit that main lacks, and plain -d
             // refuses to delete such a branch. The commit itself stays in the object store, so
             // the branch can be made again from its hash.
             repo.git({"branch", "-D", "feature"});
             return GitUndoAction{.kind = GitUndoAction::Kind::deleteBranch, .previousHeadSHA = otherTip,
                                  .affectedBranchName = QStringLiteral("feature")};
         },
         [] { return QStringLiteral("Restored deleted branch \u201Cfeature\u201D"); },
         [&] {
             EXPECT_EQ(repo.git({"rev-parse", "refs/heads/feature"}), otherTip);
             EXPECT_EQ(repo.currentBranch(), QStringLiteral("main")) << "restored without switching";
         }},
        {"stage",
         [&] {
             repo.writeFile("a.txt", "changed\n");
             // A file really named "*.txt". Were the undo to hand this name to git as a pattern,
             // it would match c.txt as well and unstage that too.
             repo.writeFile("*.txt", "new\n");
             repo.writeFile("c.txt", "new\n");
             repo.stage({"a.txt", "c.txt"});
             // The literal prefix turns off git's wildcard matching, so this adds the one file of
             // that name.
             repo.git({"add", "--", ":(literal)*.txt"});
             return GitUndoAction{.kind = GitUndoAction::Kind::stage, .affectedPaths = {"a.txt", "*.txt"}};
         },
         [] { return QStringLiteral("Unstaged 2 file(s)"); },
         [&] {
             EXPECT_EQ(stagedPaths(), QStringLiteral("c.txt")) << "only the recorded paths, the pattern as a name";
             EXPECT_EQ(repo.readFile("a.txt"), QByteArray("changed\n"));
         }},
        {"unstage",
         [&] {
             // The state after an unstage is simply two changes outside the index: an edit of a
             // tracked file and a new, untracked one. The undo has to stage both kinds.
             repo.writeFile("a.txt", "changed\n");
             repo.writeFile("c.txt", "new\n");
             return GitUndoAction{.kind = GitUndoAction::Kind::unstage, .affectedPaths = {"a.txt", "c.txt"}};
         },
         [] { return QStringLiteral("Re-staged 2 file(s)"); },
         [&] { EXPECT_EQ(stagedPaths(), QStringLiteral("a.txt\nc.txt")); }},
        {"stash save",
         [&] {
             repo.writeFile("a.txt", "stashed\n");
             repo.stash("saved");
             return GitUndoAction{.kind = GitUndoAction::Kind::stashSave};
         },
         [] { return QStringLiteral("Popped last saved stash"); },
         [&] {
             EXPECT_TRUE(repo.stashList().isEmpty());
             EXPECT_EQ(repo.readFile("a.txt"), QByteArray("stashed\n"));
         }},
        {"reset", committedTwice(GitUndoAction::Kind::reset), [&] { return QStringLiteral("Restored HEAD to ") + base.left(7); },
         backAtBase},
        {"merge, keeping an uncommitted edit it does not touch",
         [&] {
             // Two plain commits stand in for the merge. The undo works from the recorded hashes,
             // so it needs no real merge commit here.
             repo.commitFile("a.txt", "second\n", "Second");
             const QString tip = repo.commitFile("m.txt", "merged\n", "Merged in");
             // Lies outside the files that differ between base and the tip, so going back must
             // leave it in place. The reset cases, by contrast, throw local edits away.
             repo.writeFile("other.txt", "work in progress\n");
             return GitUndoAction{.kind = GitUndoAction::Kind::merge, .previousHeadSHA = base,
                                  .leftBranchName = "main", .leftHeadSHA = tip};
         },
         [&] { return QStringLiteral("Restored HEAD to ") + base.left(7); },
         [&] {
             EXPECT_EQ(repo.head(), base);
             EXPECT_FALSE(repo.fileExists("m.txt"));
             EXPECT_EQ(repo.readFile("other.txt"), QByteArray("work in progress\n"));
         }},
        {"reflog step", committedTwice(GitUndoAction::Kind::reflogFallback),
         [&] { return QStringLiteral("Restored HEAD to ") + base.left(7); }, backAtBase},
    };
    // The store is refreshed after each preparation because the repository was changed behind its
    // back by direct git commands.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(c.prepare());
        refreshAndWait(*store);
        expectSuccess(undoToast(), c.toast(), undoneSymbol);
        EXPECT_TRUE(store->undoStack().isEmpty());
        c.check();

        // Back to a clean main at the base commit for the next case.
        repo.git({"checkout", "-f", "main"});
        // Order matters in this cleanup: main must be checked out before it is reset, or another
        // branch would be moved, and before feature is deleted, since git will not delete the
        // branch that is checked out. The clean removes untracked leftovers such as other.txt,
        // which a hard reset does not touch.
        repo.git({"reset", "--hard", base});
        repo.git({"clean", "-fdq"});
        repo.runGit({"branch", "-D", "feature"});  // absent after most cases
    }
}

// A record too incomplete to act on is still used up: the busy flag goes up and down and the stack
// ends empty, but no branch, commit or toast results.
TEST_F(SmartUndoTest, ARecordWithoutWhatItsReversalNeedsRunsNoGitAndShowsNothing) {
    const QList<std::pair<const char*, GitUndoAction>> cases{
        {"checkout, no branch and no commit",
         {.kind = GitUndoAction::Kind::checkout, .previousBranchName = QString()}},
        {"checkout, nothing at all", {.kind = GitUndoAction::Kind::checkout}},
        {"deleted branch without its name", {.kind = GitUndoAction::Kind::deleteBranch, .previousHeadSHA = base}},
        {"deleted branch without its tip",
         {.kind = GitUndoAction::Kind::deleteBranch, .affectedBranchName = QStringLiteral("gone")}},
        {"reset without a commit", {.kind = GitUndoAction::Kind::reset}},
        {"merge without the pre-merge head", {.kind = GitUndoAction::Kind::merge}},
        {"reflog step without a commit", {.kind = GitUndoAction::Kind::reflogFallback}},
    };
    // Puts HEAD one commit past base, so that a reset or checkout run by mistake would be visible
    // in the comparisons below.
    repo.commitFile("a.txt", "second\n", "Second");
    const QString head = repo.head();
    for (const auto& [what, action] : cases) {
        SCOPED_TRACE(what);
        record(action);
        // Created after the record is pushed, so it counts the signals of the undo alone.
        QSignalSpy busy(store.get(), &WorkspaceStore::isRunningGitOperationChanged);
        EXPECT_TRUE(showsNoToast([&] { undoAndWait(); }));
        EXPECT_TRUE(store->undoStack().isEmpty());
        EXPECT_EQ(busy.count(), 2) << "raised and lowered";
        EXPECT_EQ(repo.head(), head);
        EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
        EXPECT_EQ(repo.branches(), QStringList{"main"});
    }
}

// With an empty stack the undo falls back on git's own log of HEAD moves. The last move was the
// second commit, so HEAD@{1} is base, and that is where the repository must end.
TEST_F(SmartUndoTest, WithNoRecordTheLastMoveIsUndoneThroughTheReflog) {
    repo.commitFile("a.txt", "second\n", "Second");
    refreshAndWait(*store);

    const ToastMessage toast = undoToast();

    EXPECT_TRUE(toast.title.startsWith(QStringLiteral("Undid to HEAD@{1}"))) << toast.title.toStdString();
    EXPECT_EQ(repo.head(), base);
    EXPECT_TRUE(store->undoStack().isEmpty());
}

// Here the record must survive: without an active repository the request is turned down before the
// stack is touched, unlike the incomplete records above, which are consumed.
TEST_F(SmartUndoTest, WithoutAnActiveRepositoryNothingChanges) {
    repo.commitFile("a.txt", "second\n", "Second");
    const QString head = repo.head();
    record({.kind = GitUndoAction::Kind::reset, .previousHeadSHA = base});
    // Cleared only after the action is recorded, so the stack holds something that a wrongly
    // started undo could take.
    store->setActiveRepositoryID(std::nullopt);

    EXPECT_TRUE(showsNoToast([&] { store->performSmartUndo(); }));

    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_EQ(repo.head(), head);
}

// Records come off newest first. The failing one is not put back, so a second undo reaches the
// older record instead of repeating the same failure.
TEST_F(SmartUndoTest, AFailedUndoStillTakesItsRecordAndTheNextUndoTakesTheOlderOne) {
    repo.writeFile("b.txt", "b\n");
    record({.kind = GitUndoAction::Kind::unstage, .affectedPaths = {"b.txt"}});
    // "main" was never deleted: git refuses to create it again.
    record({.kind = GitUndoAction::Kind::deleteBranch, .previousHeadSHA = base, .affectedBranchName = "main"});

    const ToastMessage failed = undoToast();
    EXPECT_TRUE(failed.title.startsWith(QStringLiteral("Undo failed: "))) << failed.title.toStdString();
    EXPECT_TRUE(failed.title.contains(QStringLiteral("already exists"))) << "git's own words";
    EXPECT_EQ(failed.symbol, QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_TRUE(failed.isError);
    EXPECT_EQ(repo.head(), base);
    // One record is left, and it must be the older one, pushed first.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().first().kind, GitUndoAction::Kind::unstage);

    expectSuccess(undoToast(), QStringLiteral("Re-staged 1 file(s)"), undoneSymbol);
    EXPECT_EQ(stagedPaths(), QStringLiteral("b.txt"));
    EXPECT_TRUE(store->undoStack().isEmpty());
}

// The record comes from a real checkout in the second repository, while the undo is asked for in
// the first. It must be discarded with a toast, and both repositories must stay on their branches.
TEST_F(SmartUndoTest, ARecordOfAnotherRepositoryIsDroppedWithoutTouchingEither) {
    TempRepo other;
    other.commitFile("o.txt", "o\n", "Other base");
    other.createBranch("feature");
    const RepositoryItem otherItem = itemFor(other, QStringLiteral("other"));
    store->setRepositories({active(), otherItem});
    store->setActiveRepositoryID(otherItem.id);
    refreshAndWait(*store);
    // checkoutBranch takes a Branch as the store knows it, so it is looked up in the refreshed
    // list. The assertion below stops the test if the name was not found and this is still blank.
    Branch feature;
    for (const Branch& branch : itemNamed(*store, otherItem.id).branches) {
        if (branch.name == u"feature") feature = branch;
    }
    ASSERT_EQ(feature.name, QStringLiteral("feature"));
    toastAfter([&] { store->checkoutBranch(feature); });
    ASSERT_EQ(store->undoStack().size(), 1);

    // In this repository a switch back to "main" would take the user off a branch they never left.
    repo.createBranch("feature");
    // The first repository now stands on a branch of the same name as the one recorded, so the
    // branch name alone cannot tell the two apart.
    repo.checkout("feature");
    store->setActiveRepositoryID(repositoryID);

    const ToastMessage toast = undoToast();
    // The wording matters: it shows that the repository was compared, and not merely that HEAD was
    // found elsewhere, which has a toast of its own.
    EXPECT_EQ(toast.title, QStringLiteral("Undo skipped: that action was made in another repository"));
    EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_TRUE(toast.isError);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("feature"));
    EXPECT_EQ(other.currentBranch(), QStringLiteral("feature"));
}

TEST_F(SmartUndoTest, UndoRecordsNeverReachTheWorkspaceFile) {
    // The title would carry the user's commit message, which makes it an easy text to search for
    // in the saved file.
    record({.kind = GitUndoAction::Kind::commit, .title = QStringLiteral("Commit \u201Csecret plan\u201D")});
    store->persistWorkspace();
    QFile file(workspaceFilePath());
    // Must be an assertion, because a file that cannot be opened reads as empty and would pass the
    // search below.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("secret plan"));
}

// A commit, checkout or merge may be reversed only if HEAD is still on the recorded branch at the
// recorded commit. Otherwise the undo would throw away or displace later work, so it is refused,
// the record is dropped and the repository stays as it was.
TEST_F(SmartUndoTest, ReversesOnlyFromWhereTheActionLeftTheRepository) {
    struct Case {
        const char* what;
        std::function<GitUndoAction()> prepare;  // makes the action, then moves on from where it left
        QString toast;
    };
    // Commit the recorded action left behind. The prepare steps set it and the loop expects its
    // short form at the end of the toast.
    QString tip;
    const QList<Case> cases{
        {"a commit, then another commit",
         [&] {
             tip = repo.commitFile("b.txt", "b\n", "Recorded");
             repo.commitFile("c.txt", "c\n", "Later");
             return GitUndoAction{.kind = GitUndoAction::Kind::commit, .previousHeadSHA = base,
                                  .leftBranchName = "main", .leftHeadSHA = tip};
         },
         "Undo skipped: the repository is no longer on main at "},
        {"a commit, then another branch at the same commit",
         [&] {
             tip = repo.commitFile("b.txt", "b\n", "Recorded");
             repo.createBranch("feature");
             // The commit still matches and only the branch differs. Moving back now would shift
             // feature and leave main where it is, so the commit alone is not enough to compare.
             repo.checkout("feature");
             return GitUndoAction{.kind = GitUndoAction::Kind::commit, .previousHeadSHA = base,
                                  .leftBranchName = "main", .leftHeadSHA = tip};
         },
         "Undo skipped: the repository is no longer on main at "},
        {"a checkout, then a switch elsewhere",
         [&] {
             repo.createBranch("feature");
             repo.checkout("feature");
             tip = repo.head();
             // Detaching keeps the same commit but leaves HEAD on no branch, which also counts as
             // having moved on.
             repo.git({"checkout", "--detach"});
             return GitUndoAction{.kind = GitUndoAction::Kind::checkout, .previousHeadSHA = base,
                                  .previousBranchName = "main", .leftBranchName = "feature", .leftHeadSHA = tip};
         },
         "Undo skipped: the repository is no longer on feature at "},
        {"a merge, then a commit on top",
         [&] {
             tip = repo.commitFile("m.txt", "m\n", "Merge result");
             repo.commitFile("n.txt", "n\n", "After the merge");
             return GitUndoAction{.kind = GitUndoAction::Kind::merge, .previousHeadSHA = base,
                                  .leftBranchName = "main", .leftHeadSHA = tip};
         },
         "Undo skipped: the repository is no longer on main at "},
        {"the first commit",
         [&] {
             tip = repo.head();
             // HEAD is exactly where the record says, so the position check passes. The refusal
             // comes from having no previous commit to go back to.
             return GitUndoAction{.kind = GitUndoAction::Kind::commit, .leftBranchName = "main", .leftHeadSHA = tip};
         },
         "Undo skipped: the first commit has no earlier commit to return to"},
        {"a record that does not say where it left",
         [&] {
             tip = repo.commitFile("b.txt", "b\n", "Recorded");
             // Nothing has moved since this commit, but without the left branch and commit that
             // cannot be established, so the undo is refused rather than assumed possible.
             return GitUndoAction{.kind = GitUndoAction::Kind::commit, .previousHeadSHA = base};
         },
         "Undo skipped: where that action left the repository is not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(c.prepare());
        // Read after the preparation, because the refused undo must keep the position reached
        // there and not return to base.
        const QString head = repo.head();
        const QString branch = repo.currentBranch();
        const ToastMessage toast = undoToast();
        expectFailure(toast);
        EXPECT_TRUE(toast.title.startsWith(c.toast)) << toast.title.toStdString();
        // A trailing space marks the expected texts that go on with a hash. For those the title
        // must end in the first seven characters of the recorded tip, not of the present HEAD; the
        // other two texts name no commit.
        if (c.toast.endsWith(u' ')) {
            EXPECT_TRUE(toast.title.endsWith(tip.left(7)));
        }
        EXPECT_EQ(repo.head(), head) << "nothing ran";
        EXPECT_EQ(repo.currentBranch(), branch);
        EXPECT_TRUE(store->undoStack().isEmpty());

        repo.git({"checkout", "-f", "main"});
        repo.git({"reset", "--hard", base});
        repo.runGit({"branch", "-D", "feature"});
    }
}

// Lets the store record its own merge and branch deletion instead of using records written by
// hand, which shows that the recorders fill in the fields the position check and the reversal
// depend on.
TEST_F(SmartUndoTest, TheRecordersKeepWhereTheyLeftSoTheirActionsUndoAndAMergeKeepsUncommittedWork) {
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitFile("f.txt", "f\n", "Feature");
    repo.checkout("main");
    // Gives each branch a commit the other lacks, so the merge cannot be a mere fast-forward and
    // leaves main on a new commit.
    repo.commitFile("m.txt", "m\n", "Main");
    const QString beforeMerge = repo.head();
    refreshAndWait(*store);

    toastAfter([&] { store->mergeBranch("feature"); });
    ASSERT_EQ(store->undoStack().size(), 1);
    const GitUndoAction merge = store->undoStack().first();
    EXPECT_EQ(merge.previousHeadSHA, beforeMerge);
    EXPECT_EQ(merge.leftBranchName, "main");
    EXPECT_EQ(merge.leftHeadSHA, repo.head());

    // The merge did not touch a.txt, so the reset can step back over it and carry this edit along.
    repo.writeFile("a.txt", "uncommitted\n");
    expectSuccess(undoToast(), QStringLiteral("Restored HEAD to ") + beforeMerge.left(7), undoneSymbol);
    EXPECT_EQ(repo.head(), beforeMerge);
    EXPECT_EQ(repo.readFile("a.txt"), QByteArray("uncommitted\n")) << "reset --keep, never --hard";

    // A merge whose undo would overwrite an uncommitted edit is refused by git, and the edit survives.
    toastAfter([&] { store->mergeBranch("feature"); });
    // The merge brought in f.txt, so undoing it would have to remove the file. With an edit in it,
    // git refuses the whole reset.
    repo.writeFile("f.txt", "edited after the merge\n");
    const ToastMessage refused = undoToast();
    expectFailure(refused);
    EXPECT_TRUE(refused.title.startsWith("Undo failed: ")) << refused.title.toStdString();
    EXPECT_EQ(repo.readFile("f.txt"), QByteArray("edited after the merge\n"));

    // Drops the local edits only. The refused undo left the second merge in place, so main still
    // contains it.
    repo.git({"checkout", "-f", "main"});
    refreshAndWait(*store);
    Branch feature;
    for (const Branch& branch : active().branches)
        if (branch.name == u"feature") feature = branch;
    const QString featureTip = repo.git({"rev-parse", "feature"});
    toastAfter([&] { store->deleteBranch(feature, true); });
    ASSERT_FALSE(store->undoStack().isEmpty());
    // Recreating the branch depends on this hash, so it is compared with the complete output of
    // rev-parse and not with a shortened form.
    EXPECT_EQ(store->undoStack().first().previousHeadSHA, featureTip) << "the full hash";
    expectSuccess(undoToast(), QStringLiteral("Restored deleted branch \u201Cfeature\u201D"), undoneSymbol);
    EXPECT_EQ(repo.git({"rev-parse", "feature"}), featureTip);
}

// The two records form a chain: undoing the newer one leaves main at first, exactly where the
// older one expects it. A second request that was queued instead of ignored would therefore
// succeed and end at base, and the checks below would catch it.
TEST_F(SmartUndoTest, ASecondUndoWhileOneRunsDoesNothing) {
    const QString first = repo.commitFile("b.txt", "b\n", "First");
    const QString second = repo.commitFile("c.txt", "c\n", "Second");
    record({.kind = GitUndoAction::Kind::commit, .previousHeadSHA = base, .leftBranchName = "main",
            .leftHeadSHA = first});
    record({.kind = GitUndoAction::Kind::commit, .previousHeadSHA = first, .leftBranchName = "main",
            .leftHeadSHA = second});
    store->performSmartUndo();
    // Sent without waiting, while the first undo still holds the busy flag.
    store->performSmartUndo();
    EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(store->undoStack().size(), 1) << "the second request took no record";
    EXPECT_EQ(repo.head(), first);
}

TEST_F(SmartUndoTest, ABranchSwitchMadeOnADetachedHeadIsUndoneToTheCommitItLeft) {
    repo.createBranch("feature");
    const QString detachedAt = repo.commitFile("b.txt", "b\n", "Second");
    repo.git({"checkout", "--quiet", "--detach"});
    refreshAndWait(*store);
    // This is a label for display and not a branch. The recorder must not store it as the branch
    // to return to, or the undo would ask git for a branch of that name.
    ASSERT_EQ(active().currentBranch, "Detached HEAD");
    Branch feature;
    for (const Branch& branch : active().branches)
        if (branch.name == u"feature") feature = branch;

    toastAfter([&] { store->checkoutBranch(feature); });
    ASSERT_EQ(repo.currentBranch(), "feature");
    ASSERT_EQ(store->undoStack().size(), 1);
    // Even the description offered to the user names the commit, since there was no branch to
    // name.
    EXPECT_EQ(store->undoStack().first().detail, "Switch back to " + detachedAt.left(7));

    expectSuccess(undoToast(), "Returned to " + detachedAt.left(7), undoneSymbol);
    EXPECT_EQ(repo.head(), detachedAt);
    EXPECT_EQ(repo.currentBranch(), QString()) << "detached again";
}
