/*
 * Drives the store's file inspector, its reflog sheet and the undo of the last git action against
 * a real temporary repository. Inspector tests open a file, wait until loading ends and compare
 * the lines and commit subjects. Undo tests make a move with git directly, refresh so that the
 * store learns of it, undo it, and then check the branches, HEAD and the working tree. An undo
 * that moves HEAD adds to the reflog itself, so the order of moves within a test matters.
 */
#include "StoreActionTestSupport.h"

namespace {

// Reduces blame lines and commits to their texts, so that a test can compare whole lists, order
// included, without knowing any sha.
class InspectorsTest : public StoreActionTest {
protected:
    // The first two checks run before any result can be handled: opening a file must raise the
    // flag and clear the old lines at once. A timeout in the last one leaves only this helper, and
    // the calling test goes on.
    void openInspectorAndWait(const QString& path, int tab) {
        store->openFileInspector(path, tab);
        EXPECT_TRUE(store->isLoadingFileInspector());
        EXPECT_TRUE(store->inspectedBlameLines().isEmpty()) << "never the previous file's lines";
        ASSERT_TRUE(waitFor([&] { return !store->isLoadingFileInspector(); }));
    }

    QStringList blameContents() const {
        QStringList contents;
        for (const BlameLine& line : store->inspectedBlameLines()) contents.append(line.content);
        return contents;
    }

    QStringList historySubjects() const {
        QStringList subjects;
        for (const Commit& commit : store->inspectedFileCommits()) subjects.append(commit.subject);
        return subjects;
    }
};

// The reflog undo of one kind of last move, and where it must leave the repository.
class ReflogUndoTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        base = repo.commitFile("a.txt", "base\n", "Base");
    }

    // The tests move HEAD with git, behind the store's back, so the store is refreshed before it
    // is asked to undo. Returns the toast that reports the outcome.
    ToastMessage undo() {
        refreshAndWait(*store);
        return toastAfter([&] { store->undoLastGitAction(); });
    }

    // The full ref name makes sure a branch is read, never a tag or another ref with the same
    // short name.
    QString tipOf(const QString& branch) const { return repo.git({"rev-parse", "refs/heads/" + branch}); }

    // Sha of the first commit, which is also the oldest entry in HEAD's reflog.
    QString base;
};

} // namespace

TEST_F(InspectorsTest, LoadsTheBlameAndHistoryOfTheLatestFileOpened) {
    repo.commitFile("first.txt", "one\n", "Add first");
    repo.commitFile("second.txt", "1\n", "Add second");
    repo.commitFile("second.txt", "1\n2\n", "Grow second");
    // Gives the opening something to clear. With no lines there beforehand, the helper's check for
    // an empty list would prove nothing.
    store->setInspectedBlameLines({BlameLine{.content = "left over"}});

    openInspectorAndWait("first.txt", 1);
    EXPECT_EQ(store->inspectedFilePath(), std::optional<QString>("first.txt"));
    EXPECT_EQ(store->inspectedFileTab(), 1);
    EXPECT_EQ(blameContents(), QStringList{"one"});
    EXPECT_EQ(historySubjects(), QStringList{"Add first"});

    // Two openings in a row: only the second one's loads write, whichever finishes last.
    store->openFileInspector("first.txt", 0);
    openInspectorAndWait("second.txt", 0);
    // The condition never holds, so this just lets 300 ms pass. A late result for first.txt would
    // arrive in that time and spoil the checks below.
    waitFor([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(store->inspectedFilePath(), std::optional<QString>("second.txt"));
    EXPECT_EQ(blameContents(), (QStringList{"1", "2"}));
    EXPECT_EQ(historySubjects(), (QStringList{"Grow second", "Add second"}));
}

TEST_F(InspectorsTest, AnUntrackedFileHasNoBlameOrHistoryAndNoToast) {
    repo.commitFile("a.txt", "a\n", "Base");
    repo.writeFile("new.txt", "new\n");
    // Git refuses to blame a path that HEAD does not contain. For the inspector that is an
    // ordinary empty result, not an error to report.
    EXPECT_TRUE(showsNoToast([&] { openInspectorAndWait("new.txt", 0); }));
    EXPECT_TRUE(store->inspectedBlameLines().isEmpty());
    EXPECT_TRUE(store->inspectedFileCommits().isEmpty());
    EXPECT_FALSE(store->isLoadingFileInspector());
}

TEST_F(InspectorsTest, TheReflogSheetShowsTheNewestEntriesFirst) {
    repo.commitFile("a.txt", "1\n", "One");
    repo.commitFile("a.txt", "2\n", "Two");
    store->openReflogInspector();
    EXPECT_TRUE(store->isReflogSheetPresented());
    ASSERT_TRUE(waitFor([&] { return store->reflogEntries().size() == 2; }));
    // Git records "commit: Two". The part before the colon becomes the action and the rest the
    // message, so "commit (initial): One" gives the action checked next.
    EXPECT_EQ(store->reflogEntries()[0].message, QStringLiteral("Two"));
    EXPECT_EQ(store->reflogEntries()[1].action, QStringLiteral("commit (initial)"));
}

TEST_F(ReflogUndoTest, UndoesACommitAndASecondUndoRedoesIt) {
    const QString added = repo.commitFile("b.txt", "b\n", "Add b");

    // HEAD@{0} is the commit of b.txt and HEAD@{1} the initial one. The toast names the entry gone
    // back to, with its sha cut to 7 characters.
    expectSuccess(undo(), QStringLiteral("Undid to HEAD@{1} (%1: commit (initial))").arg(base.left(7)),
                  QStringLiteral("arrow.uturn.backward.circle.fill"));
    EXPECT_EQ(tipOf("main"), base);
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
    // The base commit has no b.txt, so the kept file shows as untracked rather than modified.
    EXPECT_EQ(repo.statusPorcelain(), QStringLiteral("?? b.txt")) << "the undone commit's change is kept, unstaged";
    EXPECT_EQ(active().commits.first().sha, base) << "reloaded before the toast";

    // HEAD@{0} is now the move back to base and HEAD@{1} the commit of b.txt, so the same rule
    // leads forward again.
    undo();
    EXPECT_EQ(tipOf("main"), added) << "the first undo's reset is the newest move";
}

TEST_F(ReflogUndoTest, UndoesAnAmendAResetAndAMergeOnTheSameBranch) {
    const QString original = repo.commitFile("b.txt", "1\n", "Add b");
    repo.writeFile("b.txt", "2\n");
    repo.stageAll();
    repo.git({"commit", "--quiet", "--amend", "-m", "Add b, amended"});
    // The amended commit holds "2" and the original "1". The branch goes back while the file keeps
    // "2", hence the unstaged modification below.
    undo();
    EXPECT_EQ(tipOf("main"), original) << "amend";
    EXPECT_EQ(repo.statusPorcelain(), QStringLiteral(" M b.txt")) << "amend";

    // Drops the edit the undo kept, so the next move starts from a clean tree.
    repo.git({"reset", "--quiet", "--hard", "HEAD"});
    repo.git({"reset", "--quiet", "--hard", base});
    undo();
    EXPECT_EQ(tipOf("main"), original) << "reset";

    repo.git({"reset", "--quiet", "--hard", "HEAD"});
    repo.createBranch("topic");
    repo.checkout("topic");
    const QString topicTip = repo.commitFile("c.txt", "c\n", "Topic work");
    repo.checkout("main");
    // A commit on main as well makes the histories diverge. Otherwise the merge would be a
    // fast-forward with no merge commit to undo.
    const QString beforeMerge = repo.commitFile("d.txt", "d\n", "Main work");
    repo.git({"merge", "--quiet", "--no-edit", "topic"});
    undo();
    // The merge is a single entry in HEAD's reflog, so one step back is main's tip just before it.
    EXPECT_EQ(tipOf("main"), beforeMerge) << "merge";
    EXPECT_EQ(tipOf("topic"), topicTip) << "merge";
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
}

TEST_F(ReflogUndoTest, UndoesACheckoutBySwitchingBackWithoutMovingAnyBranch) {
    const QString mainTip = repo.commitFile("b.txt", "b\n", "Main work");
    // Topic starts at base and main is one commit ahead, so a wrongly moved branch shows up as a
    // changed tip.
    repo.createBranch("topic", base);
    // HEAD's newest entry now reads "checkout: moving from main to topic". HEAD@{1} gives only a
    // commit, so the branch to return to has to come from that message.
    repo.git({"switch", "--quiet", "topic"});

    expectSuccess(undo(), QStringLiteral("Undid to HEAD@{1} (%1: commit)").arg(mainTip.left(7)),
                  QStringLiteral("arrow.uturn.backward.circle.fill"));
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("main"));
    EXPECT_EQ(tipOf("main"), mainTip);
    EXPECT_EQ(tipOf("topic"), base) << "a reset would have moved topic onto main's commit";
    EXPECT_EQ(repo.statusPorcelain(), QString());
    EXPECT_EQ(active().currentBranch, QStringLiteral("main"));

    // A checkout that left a detached HEAD goes back to that commit, detached.
    repo.checkout(base);
    repo.checkout("main");
    // The newest entry now says "moving from" a sha instead of a branch name, so there is no
    // branch to attach HEAD to.
    undo();
    EXPECT_TRUE(repo.currentBranch().isEmpty());
    EXPECT_EQ(repo.head(), base);
    EXPECT_EQ(tipOf("main"), mainTip);
}

TEST_F(ReflogUndoTest, ASingleReflogEntryHasNothingToUndo) {
    // The fixture's commit is the one entry, so HEAD@{1} does not exist. That is reported as a
    // success with its own symbol, not as an error.
    const ToastMessage toast = undo();
    expectSuccess(toast, QStringLiteral("Nothing to undo in Git reflog"), QStringLiteral("arrow.uturn.backward"));
    EXPECT_EQ(repo.head(), base);
}

TEST_F(ReflogUndoTest, SwitchesBackToABranchWithAnAccentedNameWhateverTheLogEncoding) {
    // In Latin-1 output the left branch would read "caf\xE9", name no branch, and leave HEAD detached.
    repo.git({"config", "i18n.logOutputEncoding", "ISO-8859-1"});
    repo.createBranch(QStringLiteral("café"));
    repo.checkout(QStringLiteral("café"));
    repo.checkout("main");

    undo();
    // The name must match the ref byte for byte: the accented letter takes two bytes in UTF-8 but
    // one in Latin-1.
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("café"));
}

// After a rebase HEAD's reflog ends in one entry per step, the last two on one commit, and the entry before
// the first step is wherever HEAD was when it began: the undo takes the rebased branch back to its own tip
// from before, and an aborted rebase, which moved nothing, has nothing to undo.
TEST_F(ReflogUndoTest, UndoesARebaseToTheBranchTipItReplaced) {
    struct Case {
        const char* what;
        std::function<void(TempRepo&)> rebase;  // rebases topic onto main, leaving HEAD on topic
        bool undone;
    };
    const QList<Case> cases{
        {"rebase of the branch checked out", [](TempRepo& r) { r.git({"rebase", "--quiet", "main"}); }, true},
        {"rebase of a branch started from another",
         [](TempRepo& r) {
             // HEAD is on main when this rebase begins, so the HEAD entry before its first step is
             // main's tip. Going back to that would put topic on main's commit.
             r.checkout("main");
             r.git({"rebase", "--quiet", "main", "topic"});
         },
         true},
        {"rebase with merges kept", [](TempRepo& r) { r.git({"rebase", "--quiet", "--rebase-merges", "main"}); },
         true},
        {"aborted rebase",
         [](TempRepo& r) {
             // Edits the same line that main changed, so the rebase has to stop. The abort then
             // returns topic to this commit, which is where it must stay.
             r.writeFile("a.txt", "topic\n");
             r.stageAll();
             r.commit("Topic edits a");
             EXPECT_NE(r.runGit({"rebase", "--quiet", "main"}).exitCode, 0) << "stops on the conflict";
             r.git({"rebase", "--abort"});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one repository. "-B" moves an existing branch back to base, so each case
        // starts from the same two diverging branches.
        repo.git({"checkout", "--quiet", "-B", "main", base});
        repo.commitFile("a.txt", "main\n", "Main edits a");
        repo.git({"checkout", "--quiet", "-B", "topic", base});
        repo.commitFile("t1.txt", "1\n", "Topic one");
        c.rebase(repo);
        // A rebase leaves the branch's old tip in ORIG_HEAD. It is read before the undo because a
        // reset would overwrite it.
        const QString before = repo.git({"rev-parse", "ORIG_HEAD"});
        const QString after = tipOf("topic");
        ASSERT_EQ(repo.currentBranch(), QStringLiteral("topic"));

        const ToastMessage toast = undo();
        if (c.undone) {
            // If the rebase had moved nothing, finding topic at its old tip afterwards would prove
            // nothing.
            ASSERT_NE(after, before);
            // The branch's own reflog gets one entry for the whole rebase, so topic@{1} is the old
            // tip however many steps HEAD's reflog lists.
            expectSuccess(toast, QStringLiteral("Undid to topic@{1} (%1: before rebase)").arg(before.left(7)),
                          QStringLiteral("arrow.uturn.backward.circle.fill"));
            EXPECT_EQ(tipOf("topic"), before);
        } else {
            expectSuccess(toast, QStringLiteral("Nothing to undo in Git reflog"),
                          QStringLiteral("arrow.uturn.backward"));
            EXPECT_EQ(tipOf("topic"), after);
        }
        EXPECT_EQ(repo.currentBranch(), QStringLiteral("topic"));
        EXPECT_EQ(repo.statusPorcelain(), QString()) << "no rebased change left behind in the working tree";
    }
}

// A rebase made with "--update-refs" moves the branches stacked inside the rebased one too; undoing it takes
// every one of them back, and says which.
TEST_F(ReflogUndoTest, UndoesARebaseThatUpdatedOtherBranchesForAllOfThem) {
    repo.git({"checkout", "--quiet", "-B", "main", base});
    repo.commitFile("a.txt", "main\n", "Main edits a");
    repo.git({"checkout", "--quiet", "-B", "topic", base});
    const QString lowerBefore = repo.commitFile("t1.txt", "1\n", "Topic one");
    // Leaves lower on "Topic one" while topic goes on to "Topic two", so lower lies inside the
    // range being rebased.
    repo.createBranch("lower");
    repo.commitFile("t2.txt", "2\n", "Topic two");
    const QString topicBefore = tipOf("topic");
    repo.git({"rebase", "--quiet", "--update-refs", "main"});
    ASSERT_NE(tipOf("lower"), lowerBefore) << "the rebase moved the stacked branch";

    const ToastMessage toast = undo();

    EXPECT_EQ(tipOf("topic"), topicBefore);
    EXPECT_EQ(tipOf("lower"), lowerBefore);
    // Only topic's entry and sha are named in full. The other branch taken back is listed after
    // "with".
    expectSuccess(toast, QStringLiteral("Undid to topic@{1} (%1: before rebase, with lower)").arg(topicBefore.left(7)),
                  QStringLiteral("arrow.uturn.backward.circle.fill"));
    EXPECT_EQ(repo.currentBranch(), QStringLiteral("topic"));
    EXPECT_EQ(repo.statusPorcelain(), QString());
}
