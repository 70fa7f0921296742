/*
 * Puts a real git repository into a stopped merge, a bisect or a folder with another identity,
 * then checks what the banners say and what their buttons do. Each test first changes the
 * repository or the store, then calls reload() so that the view reflects it, and showView(),
 * because isShown() relies on isVisible(), which is false in a window not yet shown. Widgets are
 * looked up by object name. Clicks that run git are wrapped in toastAfter(): the toast marks the
 * end of the work, so later checks see its result.
 */
#include "WorkingCopyTestSupport.h"

#include "support/ConflictingBranches.h"

#include "UI/WorkingCopy/AbortOperationDialog.h"
#include "UI/WorkingCopy/BisectMiniBannerView.h"
#include "UI/WorkingCopy/IdentityBannerView.h"
#include "UI/WorkingCopy/OperationBannerView.h"

#include <QApplication>
#include <QPushButton>

namespace {

class WorkingCopyBannersTest : public WorkingCopyTest {
protected:
    // Merging "other" stops on conflicts in "a.txt" and "b.txt".
    void stopMergeOnTwoConflicts() {
        makeConflictingBranches(repo, {"a.txt", "b.txt"});
        // git merge exits with a nonzero code when it stops on conflicts. A failed ASSERT leaves
        // this helper only; the calling test would go on.
        ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    }

    QString text(const QString& objectName) const { return child<QLabel>(objectName)->text(); }
    QAbstractButton* button(const QString& objectName) const { return child<QAbstractButton>(objectName); }
    bool isShown(const QString& objectName) const { return child(objectName)->isVisible(); }
};

TEST_F(WorkingCopyBannersTest, AMergeStoppedOnConflictsContinuesOnceResolved) {
    stopMergeOnTwoConflicts();
    reload();
    showView();
    ASSERT_TRUE(isShown("operationBanner"));
    EXPECT_EQ(text("operationBannerTitle"), "Merge in Progress");
    EXPECT_EQ(text("operationBannerSubtitle"), "2 conflicted file(s) remaining");
    EXPECT_TRUE(button("abortOperationButton")->isEnabled());
    EXPECT_FALSE(button("continueOperationButton")->isEnabled());
    // Conflicted files are unstaged rows.
    EXPECT_GE(fileRow("a.txt", false), 0);
    EXPECT_EQ(store->activeRepository()->workingCopyFiles.first().status, FileStatus::conflicted);

    // New text alone does not resolve a conflict for git. Staging does, because it replaces the
    // unmerged index entries of both files.
    repo.writeFile("a.txt", "merged\n");
    repo.writeFile("b.txt", "merged\n");
    repo.stageAll();
    reload();
    EXPECT_EQ(text("operationBannerSubtitle"), "All conflicts resolved \u2014 ready to continue");
    EXPECT_TRUE(button("continueOperationButton")->isEnabled());
    {
        // The store counts as busy while the token lives. The inner block ends it before the click
        // below, since click() on a disabled button does nothing.
        const GitOperationToken busy = store->beginGitOperation();
        EXPECT_FALSE(button("continueOperationButton")->isEnabled()) << "disabled while git runs";
        EXPECT_TRUE(button("abortOperationButton")->isEnabled());
    }
    expectSuccess(toastAfter([&] { button("continueOperationButton")->click(); }), "Continued merge in progress",
                  "checkmark.circle.fill");
    EXPECT_FALSE(isShown("operationBanner"));
    // This is git's default merge message, so the merge commit was really made.
    EXPECT_EQ(repo.logSubjects().first(), "Merge branch 'other'");
}

TEST_F(WorkingCopyBannersTest, AbortAsksFirstThenEndsTheMerge) {
    stopMergeOnTwoConflicts();
    reload();
    showView();
    // One conflict is resolved and staged, the other left open. Cancelling has to keep this staged
    // text, and aborting has to throw it away and bring back "ours".
    repo.writeFile("a.txt", "resolved\n");
    repo.stage({"a.txt"});
    // The dialog is a window of its own, so it is searched among the top-level widgets; the
    // visibility test skips one closed earlier that still exists. A lambda that returns a value
    // cannot use ASSERT, so callers check the pointer themselves.
    const auto openDialog = [&] {
        button("abortOperationButton")->click();
        AbortOperationDialog* dialog = nullptr;
        EXPECT_TRUE(waitFor([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<AbortOperationDialog*>(widget); found && found->isVisible()) dialog = found;
            return dialog != nullptr;
        }));
        return dialog;
    };
    AbortOperationDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>("dialogHeading")->text(), "Abort the merge?");
    EXPECT_EQ(dialog->findChild<QPushButton*>("confirmAbortButton")->text(), "Abort Merge");
    EXPECT_TRUE(dialog->findChild<QPushButton*>("cancelButton")->isDefault());
    dialog->findChild<QPushButton*>("cancelButton")->click();
    EXPECT_TRUE(showsNoToast([] {}));
    // git keeps MERGE_HEAD for as long as the merge is unfinished.
    EXPECT_TRUE(repo.fileExists(".git/MERGE_HEAD")) << "nothing is aborted before the answer";
    EXPECT_EQ(repo.showIndexFile("a.txt"), "resolved");

    dialog = openDialog();
    ASSERT_TRUE(dialog);
    expectSuccess(toastAfter([&] { dialog->findChild<QPushButton*>("confirmAbortButton")->click(); }),
                  "Aborted merge in progress", "arrow.uturn.backward.circle");
    EXPECT_FALSE(isShown("operationBanner"));
    EXPECT_EQ(repo.readFile("a.txt"), "ours\n");
}

TEST_F(WorkingCopyBannersTest, ABisectShowsTheCommitUnderTestBelowTheOperation) {
    repo.commitFile("f.txt", "1\n", "one");
    repo.commitFile("f.txt", "2\n", "two");
    repo.commitFile("f.txt", "3\n", "three");
    // With "three" bad and "one" good, "two" is the commit left to test. git checks it out, so
    // HEAD is read here, before any answer is given.
    repo.git({"bisect", "start", "HEAD", "HEAD~2"});
    const QString tested = repo.head();
    reload();
    showView();
    ASSERT_TRUE(isShown("bisectBanner"));
    EXPECT_FALSE(isShown("operationBanner"));
    EXPECT_EQ(text("bisectBannerCommit"), "Bisect: " + tested.left(7));

    // A step in flight: no button takes a second click until it reports.
    button("bisectGoodButton")->click();
    // Checked straight after the click, before the step can report back through the event loop.
    for (const QString name : {"bisectGoodButton", "bisectBadButton", "bisectExitButton"})
        EXPECT_FALSE(button(name)->isEnabled()) << name.toStdString();
    ASSERT_TRUE(waitFor([&] { return button("bisectBadButton")->isEnabled(); }));
    EXPECT_FALSE(store->isRunningBisectStep());
    EXPECT_TRUE(repo.readFile(".git/BISECT_LOG").contains("# good: [" + tested.toUtf8() + "]"));

    // With a cherry-pick stopped as well, the operation banner stands above the bisect banner.
    store->setActiveOperationState(RepositoryOperationState::cherryPicking);
    // Layouts are redone in the event loop. Without this wait the positions compared below could
    // date from before the operation banner appeared.
    QTest::qWait(20);
    ASSERT_TRUE(isShown("operationBanner"));
    EXPECT_LT(child("operationBanner")->y(), child("bisectBanner")->y());
}

TEST_F(WorkingCopyBannersTest, AFolderIdentityThatDiffersOffersTheSwitch) {
    repo.commitFile("f.txt", "1\n", "one");
    const GitIdentityProfile work{.label = "R&D", .userName = "Kelvo Tester", .userEmail = "dev@work.example"};
    const QUuid folder = QUuid::createUuid();
    // The expected identity is reached in steps: the repository names its folder, the folder its
    // default profile, and the profile holds the address.
    store->setIdentityProfiles({work});
    store->setLogicalFolders({LogicalFolder{.id = folder, .name = "Work", .defaultIdentityID = work.id}});
    store->mutateRepositories([&](QList<RepositoryItem>& items) { items[0].logicalFolderID = folder; });
    reload();
    showView();
    // The repository's identity is read after the refresh, so the banner may first show it unset.
    const QString detail = "Current: tester@kelvo.test \u00B7 Expected: dev@work.example";
    ASSERT_TRUE(waitFor([&] { return isShown("identityBanner") && text("identityBannerDetail") == detail; }))
        << text("identityBannerDetail").toStdString();
    // Button texts take a single "&" as a mnemonic, so the label "R&D" is doubled here but not in
    // the toast.
    EXPECT_EQ(button("switchIdentityButton")->text(), "Switch to R&&D");

    expectSuccess(toastAfter([&] { button("switchIdentityButton")->click(); }),
                  "Switched repo identity to R&D (dev@work.example)", "person.badge.key.fill");
    EXPECT_FALSE(isShown("identityBanner"));

    // No identity at all is a mismatch too; without a folder default there is nothing to compare with.
    store->setActiveRepoIdentity(RepoGitIdentity::empty());
    ASSERT_TRUE(isShown("identityBanner"));
    EXPECT_EQ(text("identityBannerDetail"), "Current: (unset) \u00B7 Expected: dev@work.example");
    store->setLogicalFolders({LogicalFolder{.id = folder, .name = "Work"}});
    EXPECT_FALSE(isShown("identityBanner"));
}

}  // namespace
