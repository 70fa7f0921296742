/*
 * Drives the store's commit and tag actions against a real git repository on disk and checks the
 * toast together with what git then reports. A test builds its history through `repo`, which the
 * store does not see happen, so refreshAndWait reloads the store where the action should start
 * from current state. The action then runs inside toastAfter, whose toast goes to expectSuccess or
 * expectFailure. After that the test reads git through `repo` and the store's own view through
 * `active()`, because an action has to leave both in agreement.
 */
#include "StoreActionTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

class CommitsAndTagsTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        // With this root commit HEAD resolves in every test, and the expected subject lists,
        // newest first, end in "Base".
        repo.commitFile("a.txt", "base\n", "Base");
    }

    // Fills in the sha and leaves the other fields at their defaults, so the tests also show that
    // these actions need nothing else from the commit.
    static Commit commitAt(const QString& sha) { return Commit{.sha = sha}; }

    // A commit on `side` that changes a.txt, and a change of a.txt on main that conflicts with it.
    QString conflictingCommitOnSide() {
        // The branch has to be made before main moves on: both edits then replace the same "base"
        // line and neither contains the other. On return main is checked out with "Main change" at
        // HEAD and "Base" at HEAD~1, which the caller relies on.
        repo.createBranch("side");
        repo.checkout("side");
        const QString sha = repo.commitFile("a.txt", "side\n", "Side change");
        repo.checkout("main");
        repo.commitFile("a.txt", "main\n", "Main change");
        return sha;
    }

    // Reads the store's loaded file list and not git, so it turns true only once the store has
    // reloaded after the conflict. A file listed under the same path with another status does not
    // count.
    bool hasConflictedFile(const QString& path) const {
        for (const FileChange& file : active().workingCopyFiles) {
            if (file.path == path && file.status == FileStatus::conflicted) return true;
        }
        return false;
    }
};

} // namespace

TEST_F(CommitsAndTagsTest, CherryPicksACommitOntoTheCurrentBranch) {
    repo.createBranch("side");
    repo.checkout("side");
    const QString sha = repo.commitFile("b.txt", "b\n", "Side work");
    repo.checkout("main");
    refreshAndWait(*store);

    // The picked commit adds b.txt, which main does not have, so it applies without a conflict.
    expectSuccess(toastAfter([&] { store->cherryPickCommit(commitAt(sha)); }),
                  QStringLiteral("Cherry-picked ") + sha.left(7), QStringLiteral("arrow.branch"));
    EXPECT_EQ(repo.logSubjects(), (QStringList{"Side work", "Base"}));
    // Nothing waits between the toast and this line, so it passes only if the reload is finished
    // by the time the toast shows.
    EXPECT_EQ(active().commits.first().subject, QStringLiteral("Side work")) << "reloaded before the toast";
}

TEST_F(CommitsAndTagsTest, ACherryPickOrRevertThatConflictsIsReloadedWithItsOperationInProgress) {
    const QString sideCommit = conflictingCommitOnSide();
    refreshAndWait(*store);
    // The pick wants to turn "base" into "side" where main already has "main", so git stops
    // halfway. The action fails and yet the repository has changed, which is why the store must
    // reload after a failure too.
    expectFailure(toastAfter([&] { store->cherryPickCommit(commitAt(sideCommit)); }));
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::cherryPicking);
    EXPECT_TRUE(hasConflictedFile(QStringLiteral("a.txt")));

    // Ends the pick and puts HEAD back at "Main change". Otherwise the revert below would start in
    // the middle of a cherry-pick, and HEAD~1 is read on the assumption that no pick was
    // committed.
    repo.git({"cherry-pick", "--abort"});
    const QString base = repo.git({"rev-parse", "HEAD~1"});  // "Base": reverting it conflicts with "Main change"
    refreshAndWait(*store);
    // Reverting "Base" means deleting a.txt, but the file has since been changed to "main", so git
    // reports a conflict between the deletion and the change.
    expectFailure(toastAfter([&] { store->revertCommit(commitAt(base)); }));
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::reverting);
    EXPECT_TRUE(hasConflictedFile(QStringLiteral("a.txt")));
}

TEST_F(CommitsAndTagsTest, ACherryPickOfAChangeAlreadyOnTheBranchSaysSoAndLeavesNoPickToContinue) {
    repo.createBranch("side");
    repo.checkout("side");
    const QString sha = repo.commitFile("b.txt", "b\n", "Side work");
    repo.checkout("main");
    // The same path and content under a different commit: the pick has nothing left to change on
    // main. Git itself stops at such an empty pick and keeps it open, so the normal state expected
    // below has to be brought about by the store.
    repo.commitFile("b.txt", "b\n", "Same work on main");
    refreshAndWait(*store);

    const ToastMessage toast = toastAfter([&] { store->cherryPickCommit(commitAt(sha)); });

    expectFailure(toast);
    EXPECT_EQ(toast.title, QStringLiteral("The changes of %1 are already on this branch; nothing was cherry-picked.")
                               .arg(sha.left(7)));
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal);
    EXPECT_EQ(repo.logSubjects(), (QStringList{"Same work on main", "Base"}));
}

// Git stops such a revert with its raw "nothing to commit" and leaves the revert's message behind for the next
// commit to take up; it gets cherry-pick's plain words, and nothing is left.
TEST_F(CommitsAndTagsTest, ARevertOfAChangeAlreadyUndoneSaysSoAndLeavesNothingBehind) {
    const QString sha = repo.commitFile("b.txt", "b\n", "Add b");
    // The first revert removes b.txt, so reverting the same commit a second time has nothing to
    // undo. --no-edit keeps git from opening an editor, which would block the test.
    repo.git({"revert", "--no-edit", sha});
    refreshAndWait(*store);
    // Taken after the first revert, so comparing with it later shows that the second one added no
    // commit.
    const QStringList history = repo.logSubjects();

    const ToastMessage toast = toastAfter([&] { store->revertCommit(commitAt(sha)); });

    expectFailure(toast);
    EXPECT_EQ(toast.title,
              QStringLiteral("The changes of %1 are already undone on this branch; nothing was reverted.").arg(sha.left(7)));
    // These files live inside .git, where a status listing does not show them, so they are looked
    // up by name. REVERT_HEAD is the one by which git knows that a revert is under way.
    for (const char* leftover : {"MERGE_MSG", "REVERT_HEAD", "AUTO_MERGE"})
        EXPECT_FALSE(repo.fileExists(QStringLiteral(".git/") + leftover)) << leftover;
    EXPECT_EQ(repo.logSubjects(), history);
    EXPECT_TRUE(repo.statusPorcelain().isEmpty());
    EXPECT_EQ(store->activeOperationState(), RepositoryOperationState::normal);
}

TEST_F(CommitsAndTagsTest, RevertsACommitWithGitsDefaultMessage) {
    const QString sha = repo.commitFile("b.txt", "b\n", "Add b");
    refreshAndWait(*store);

    expectSuccess(toastAfter([&] { store->revertCommit(commitAt(sha)); }), QStringLiteral("Reverted ") + sha.left(7),
                  QStringLiteral("arrow.uturn.backward"));
    // Git builds this subject from the reverted one, quotes included. The file check after it
    // shows that the working tree followed the commit.
    EXPECT_EQ(repo.logSubjects().first(), QStringLiteral("Revert \"Add b\""));
    EXPECT_FALSE(repo.fileExists("b.txt"));
}

TEST_F(CommitsAndTagsTest, ChecksOutACommitAsADetachedHead) {
    // Read before the second commit, so the checkout really moves HEAD back by one and is not a
    // checkout of where it already stands.
    const QString base = repo.head();
    repo.commitFile("b.txt", "b\n", "Later");
    refreshAndWait(*store);

    expectSuccess(toastAfter([&] { store->checkoutCommit(commitAt(base)); }),
                  QStringLiteral("Checked out detached HEAD at ") + base.left(7), QStringLiteral("location.circle"));
    EXPECT_EQ(repo.head(), base);
    // Git has no branch name for a detached HEAD, while the store shows a fixed text in its place,
    // so the two are expected to differ. The move also records no undo entry.
    EXPECT_TRUE(repo.currentBranch().isEmpty());
    EXPECT_EQ(active().currentBranch, QStringLiteral("Detached HEAD"));
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(CommitsAndTagsTest, ResetsTheCurrentBranchInEachMode) {
    struct Case {
        GitResetMode mode;
        QString modeTitle;
        QString statusOfB;  // what became of the undone commit's file
    };
    for (const Case& reset : {Case{GitResetMode::soft, QStringLiteral("Soft"), QStringLiteral("A  b.txt")},
                              Case{GitResetMode::mixed, QStringLiteral("Mixed"), QStringLiteral("?? b.txt")},
                              Case{GitResetMode::hard, QStringLiteral("Hard"), QString()}}) {
        const QString base = repo.head();
        repo.commitFile("b.txt", "b\n", "Add b");
        refreshAndWait(*store);

        expectSuccess(toastAfter([&] { store->performReset(commitAt(base), reset.mode); }),
                      QStringLiteral("Reset (%1) to %2").arg(reset.modeTitle, base.left(7)),
                      QStringLiteral("arrow.uturn.backward.circle.fill"));
        EXPECT_EQ(repo.head(), base) << reset.modeTitle.toStdString();
        EXPECT_EQ(repo.statusPorcelain(), reset.statusOfB) << reset.modeTitle.toStdString();
        // Clears what the mode left behind: the hard reset drops the staged b.txt of the soft
        // round, and clean deletes the untracked one of the mixed round. The next round then
        // starts at "Base" with no b.txt.
        repo.git({"reset", "--hard"});
        repo.git({"clean", "-fdq"});
    }
}

TEST_F(CommitsAndTagsTest, ACheckoutOrResetToNoCommitShowsGitsMessage) {
    // Well-formed as a sha but naming no commit here, whereas the next name cannot be resolved at
    // all. Both have to end in an error toast.
    expectFailure(toastAfter([&] { store->checkoutCommit(commitAt(QStringLiteral("0123456789abcdef"))); }));
    expectFailure(toastAfter([&] { store->performReset(commitAt(QStringLiteral("nosuchrevision")), GitResetMode::hard); }));
    // "--abort" is a real option of git cherry-pick, so passed along as it stands it would run a
    // different command. It has to be refused as a commit name.
    const ToastMessage refused = toastAfter([&] { store->cherryPickCommit(commitAt(QStringLiteral("--abort"))); });
    expectFailure(refused);
    EXPECT_TRUE(refused.title.contains(QStringLiteral("would read as an option"))) << refused.title.toStdString();
    EXPECT_EQ(repo.logSubjects(), QStringList{"Base"});
}

TEST_F(CommitsAndTagsTest, CreatesLightweightAndAnnotatedTagsAtTheGivenCommit) {
    // Read before the later commit, so a tag wrongly placed at HEAD would differ from it.
    const QString base = repo.head();
    repo.commitFile("b.txt", "b\n", "Later");
    struct Case {
        QString typedName;
        QString message;
        QString name;
        QString objectType;  // "commit" for a lightweight tag, "tag" for an annotated one
    };
    // The rows cover trimming. "  v1  " becomes "v1"; a message of blanks and a newline counts as
    // no message, so v2 is lightweight; "  Release three\n" has text, so v3 is annotated.
    for (const Case& tag : {Case{QStringLiteral("  v1  "), QString(), QStringLiteral("v1"), QStringLiteral("commit")},
                            Case{QStringLiteral("v2"), QStringLiteral(" \n "), QStringLiteral("v2"), QStringLiteral("commit")},
                            Case{QStringLiteral("v3"), QStringLiteral("  Release three\n"), QStringLiteral("v3"),
                                 QStringLiteral("tag")}}) {
        expectSuccess(toastAfter([&] { store->createTag(tag.typedName, tag.message, base); }),
                      QStringLiteral("Created tag ") + tag.name, QStringLiteral("tag.fill"));
        // A lightweight tag points straight at the commit, so git names its type "commit"; an
        // annotated one points at a tag object of its own.
        EXPECT_EQ(repo.git({"cat-file", "-t", tag.name}), tag.objectType) << tag.name.toStdString();
        // The ^{commit} suffix follows an annotated tag to its commit. Without it v3 would give
        // the sha of the tag object and never equal `base`.
        EXPECT_EQ(repo.git({"rev-parse", tag.name + "^{commit}"}), base) << "at the given commit, not HEAD";
    }
    EXPECT_EQ(repo.git({"tag", "-l", "--format=%(contents)", "v3"}), QStringLiteral("Release three\n"));
}

TEST_F(CommitsAndTagsTest, TagNamesThatAreBlankTakenOrReadAsOptionsCreateNothing) {
    repo.tag("v1");
    // A blank name is dropped silently, with no toast, unlike the taken name below, which is
    // reported as an error.
    EXPECT_TRUE(showsNoToast([&] { store->createTag(QStringLiteral("  \n"), QStringLiteral("msg"), repo.head()); }));

    expectFailure(toastAfter([&] { store->createTag(QStringLiteral("v1"), QString(), repo.head()); }));

    // Name and target are chosen so that, read as options, they would form "git tag -d v1" and
    // delete the existing tag. The tag list at the end would show it.
    const ToastMessage refused = toastAfter([&] { store->createTag(QStringLiteral("-d"), QString(), QStringLiteral("v1")); });
    expectFailure(refused);
    EXPECT_TRUE(refused.title.contains(QStringLiteral("would read as an option"))) << refused.title.toStdString();
    EXPECT_EQ(repo.tags(), QStringList{"v1"});
}

TEST_F(CommitsAndTagsTest, DeletesATag) {
    repo.tag("v1");
    expectSuccess(toastAfter([&] { store->deleteTag(TagItem{.name = QStringLiteral("v1")}); }),
                  QStringLiteral("Deleted tag v1"), QStringLiteral("trash"));
    EXPECT_TRUE(repo.tags().isEmpty());
    // The tag is gone by now, so deleting it again must be reported as a failure and not pass for
    // a success.
    expectFailure(toastAfter([&] { store->deleteTag(TagItem{.name = QStringLiteral("v1")}); }));
}

TEST_F(CommitsAndTagsTest, PushesATagToOrigin) {
    repo.tag("v1");
    // No remote named origin yet.
    expectFailure(toastAfter([&] { store->pushTag(TagItem{.name = QStringLiteral("v1")}); }));

    // A bare repository has no working tree and can stand in for a server that receives pushes.
    TempRepo remote(TempRepo::Kind::bare);
    repo.addRemote("origin", remote.path());
    expectSuccess(toastAfter([&] { store->pushTag(TagItem{.name = QStringLiteral("v1")}); }),
                  QStringLiteral("Pushed tag v1 to origin"), QStringLiteral("arrow.up.circle.fill"));
    EXPECT_EQ(remote.tags(), QStringList{"v1"});

    // Pushed again, it is already there: said so, rather than claimed sent. With a second push address that
    // lacks it, it is sent there, and pushed.
    expectSuccess(toastAfter([&] { store->pushTag(TagItem{.name = QStringLiteral("v1")}); }),
                  QStringLiteral("Tag v1 is already on origin"), QStringLiteral("checkmark.circle"));
    TempRepo mirror(TempRepo::Kind::bare);
    // Once a push address is set, git pushes to the push addresses and no longer to the remote's
    // own URL. The first repository is therefore added again beside the mirror, or it would stop
    // being a target.
    repo.git({"config", "--add", "remote.origin.pushurl", remote.path()});
    repo.git({"config", "--add", "remote.origin.pushurl", mirror.path()});
    // The tag is up to date at the first address and new at the second. One address that receives
    // it is enough for the toast to say pushed.
    expectSuccess(toastAfter([&] { store->pushTag(TagItem{.name = QStringLiteral("v1")}); }),
                  QStringLiteral("Pushed tag v1 to origin"), QStringLiteral("arrow.up.circle.fill"));
    EXPECT_EQ(mirror.tags(), QStringList{"v1"});
    EXPECT_EQ(remote.tags(), QStringList{"v1"});
}

TEST_F(CommitsAndTagsTest, CopiesACommitsPatchToTheClipboard) {
    const QString sha = repo.commitFile("b.txt", "patched line\n", "Add b");
    // A known text to start from, so the patch found afterwards can only have come from the
    // action.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    expectSuccess(toastAfter([&] { store->copyCommitPatch(commitAt(sha)); }),
                  QStringLiteral("Copied patch for %1 to clipboard").arg(sha.left(7)), QStringLiteral("doc.on.clipboard"));
    const QString patch = QGuiApplication::clipboard()->text();
    // A patch in git's mail format opens with "From " and the full sha, which tells it from a
    // plain diff.
    EXPECT_TRUE(patch.startsWith(QStringLiteral("From ") + sha)) << patch.left(60).toStdString();
    EXPECT_TRUE(patch.contains(QStringLiteral("+patched line")));

    expectFailure(toastAfter([&] { store->copyCommitPatch(commitAt(QStringLiteral("nosuchcommit"))); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), patch) << "a failed export leaves the clipboard alone";
}
