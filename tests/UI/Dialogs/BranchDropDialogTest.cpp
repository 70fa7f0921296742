/*
 * Drives the question asked after a branch drop from the store to the repository. A test sets the
 * store's prompt, the controller built on the test's window shows a dialog as a child of that
 * window, and the test finds the dialog's labels and buttons by object name. The outcome is then
 * read from the store's prompt, the toast and the repository's head. The dialog is looked up
 * straight after the prompt is set, with no waiting, so it has to appear within that call.
 */
#include "FeatureBranchTest.h"

#include "UI/Dialogs/BranchDropDialog.h"
#include "UI/Dialogs/ConfirmationDialogController.h"
#include "UI/DesignSystem/LineLimitedLabel.h"

#include <QPushButton>

// The feature branch's repository shown in a window that carries the confirmations.
class BranchDropDialogTest : public FeatureBranchTest {
protected:
    void SetUp() override {
        FeatureBranchTest::SetUp();
        // Needs the base set-up done first, because the controller is handed the store itself.
        controller = std::make_unique<ConfirmationDialogController>(*store, &window);
        window.show();
    }

    void TearDown() override {
        // The controller was given the store, so it goes before the base fixture tears down.
        controller.reset();
        FeatureBranchTest::TearDown();
    }

    // Drops `source` on `target` and answers the dialog that asks.
    BranchDropDialog* drop(const QString& source, const QString& target) {
        // Both names must be local branches the store has loaded. For another name localBranch()
        // fails the test and an empty Branch goes into the prompt.
        store->setBranchDropPrompt(
            BranchActionPrompt{.sourceBranch = localBranch(source), .targetBranch = localBranch(target)});
        BranchDropDialog* dialog = shownDialog();
        // ASSERT_NE cannot be used in a function that returns a value, so this records the failure
        // and goes on. Callers repeat the check with ASSERT_NE before they use the pointer.
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // Skips hidden dialogs, so one that has closed but is still a child of the window does not
    // count. Null means that no drop dialog is showing.
    BranchDropDialog* shownDialog() const {
        for (BranchDropDialog* dialog : window.findChildren<BranchDropDialog*>())
            if (dialog->isVisible()) return dialog;
        return nullptr;
    }

    // Gives the whole text even where the label shows a shortened one. A hidden label and a
    // missing one both give an empty string, which is how the tests check that the note is absent.
    // isVisibleTo() asks about visibility relative to the dialog, so the answer does not depend on
    // the dialog itself being on screen.
    static QString text(const QWidget* dialog, const char* name) {
        const auto* label = dialog->findChild<LineLimitedLabel*>(QString::fromLatin1(name));
        return label && label->isVisibleTo(dialog) ? label->fullText() : QString();
    }

    // The tests use the result unchecked, so the names they pass must match the object names set
    // in the dialog.
    static QPushButton* button(const QWidget* dialog, const char* name) {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QWidget window;
    // Declared after the window, so it is destroyed before the widget it was given even if
    // TearDown() did not reset it.
    std::unique_ptr<ConfirmationDialogController> controller;
};

TEST_F(BranchDropDialogTest, AsksHowToCombineWhenDroppedOnTheCheckedOutBranch) {
    const BranchDropDialog* dialog = drop(QStringLiteral("feature/x"), QStringLiteral("main"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, "dialogHeading"), QStringLiteral("Combine “feature/x” and “main”?"));
    EXPECT_EQ(text(dialog, "dialogMessage"), QStringLiteral("Choose how you want to combine these branches."));
    // main is checked out, so both answers are possible and there is nothing to explain.
    EXPECT_EQ(text(dialog, "dialogNote"), QString());
    EXPECT_EQ(button(dialog, "mergeDroppedBranchButton")->text(), QStringLiteral("Merge “feature/x” into “main”"));
    EXPECT_EQ(button(dialog, "rebaseDroppedBranchButton")->text(), QStringLiteral("Rebase “main” onto “feature/x”"));
    EXPECT_EQ(button(dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(button(dialog, "mergeDroppedBranchButton")->isEnabled());
    EXPECT_TRUE(button(dialog, "rebaseDroppedBranchButton")->isEnabled());
    // Without a prompt there are no branch names to show, and the title falls back to a general
    // one.
    EXPECT_EQ(BranchDropDialog::title(std::nullopt), QStringLiteral("Combine Branches"));
}

TEST_F(BranchDropDialogTest, MergeAndRebaseActOnTheCheckedOutBranchWithTheDraggedOne) {
    struct Case {
        const char* button;
        QString toast;
        QString symbol;
    };
    for (const Case& c : {Case{"mergeDroppedBranchButton", QStringLiteral("Merged feature/x into main"),
                               QStringLiteral("arrow.triangle.merge")},
                          Case{"rebaseDroppedBranchButton", QStringLiteral("Rebased main onto feature/x"),
                               QStringLiteral("arrow.triangle.swap")}}) {
        repo.git({QStringLiteral("reset"), QStringLiteral("--hard"), QStringLiteral("HEAD")});
        // Lets the store see main where the round before put it back, before the next drop is
        // asked about.
        refreshAndWait(*store);
        BranchDropDialog* dialog = drop(QStringLiteral("feature/x"), QStringLiteral("main"));
        ASSERT_NE(dialog, nullptr) << c.button;
        // Taken before the click, because either answer moves main.
        const QString mainBefore = repo.head();
        expectSuccess(toastAfter([&] { button(dialog, c.button)->click(); }), c.toast, c.symbol);
        EXPECT_FALSE(store->branchDropPrompt().has_value()) << c.button;
        EXPECT_EQ(shownDialog(), nullptr) << c.button;
        EXPECT_EQ(repo.currentBranch(), QStringLiteral("main")) << c.button;
        // main has no commit of its own and feature/x is one ahead, so a merge fast-forwards and a
        // rebase has nothing to replay. Either way main ends on the commit of feature/x.
        EXPECT_EQ(repo.head(), repo.git({QStringLiteral("rev-parse"), QStringLiteral("feature/x")})) << c.button;
        // Without this the rebase round would start with main already on feature/x, and the head
        // check above would pass without the rebase moving anything.
        repo.git({QStringLiteral("reset"), QStringLiteral("--hard"), mainBefore});
    }
}

TEST_F(BranchDropDialogTest, OffersNeitherMergeNorRebaseUntilTheTargetIsCheckedOut) {
    // The reverse of the other drops: main is checked out but is the dragged branch, and the
    // target feature/x is not checked out.
    BranchDropDialog* dialog = drop(QStringLiteral("main"), QStringLiteral("feature/x"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(button(dialog, "mergeDroppedBranchButton")->text(), QStringLiteral("Merge “main” into “feature/x”"));
    EXPECT_FALSE(button(dialog, "mergeDroppedBranchButton")->isEnabled());
    EXPECT_FALSE(button(dialog, "rebaseDroppedBranchButton")->isEnabled());
    EXPECT_TRUE(text(dialog, "dialogNote").startsWith(QStringLiteral("Check out “feature/x” first")))
        << text(dialog, "dialogNote").toStdString();
    EXPECT_TRUE(text(dialog, "dialogNote").contains(QStringLiteral("“main”")));

    // Checking the target out while the question is open makes both answers right again.
    repo.checkout(QStringLiteral("feature/x"));
    // The same dialog pointer is read after the refresh, so the open dialog has to update its
    // buttons and note itself.
    refreshAndWait(*store);
    EXPECT_TRUE(button(dialog, "mergeDroppedBranchButton")->isEnabled());
    EXPECT_TRUE(button(dialog, "rebaseDroppedBranchButton")->isEnabled());
    EXPECT_EQ(text(dialog, "dialogNote"), QString());
}

TEST_F(BranchDropDialogTest, CancelOrEscapeClearsTheDropAndRunsNothing) {
    for (const bool viaEscape : {false, true}) {
        // The answer in the round before cleared the prompt, so each way of cancelling starts from
        // a fresh drop.
        BranchDropDialog* dialog = drop(QStringLiteral("feature/x"), QStringLiteral("main"));
        ASSERT_NE(dialog, nullptr);
        const QString head = repo.head();
        EXPECT_TRUE(showsNoToast([&] {
            if (viaEscape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                button(dialog, "cancelButton")->click();
        })) << viaEscape;
        EXPECT_FALSE(store->branchDropPrompt().has_value()) << viaEscape;
        EXPECT_EQ(shownDialog(), nullptr) << viaEscape;
        // An unmoved head shows that neither a merge nor a rebase ran.
        EXPECT_EQ(repo.head(), head) << viaEscape;
    }
}

TEST_F(BranchDropDialogTest, FollowsTheStoresPrompt) {
    BranchDropDialog* first = drop(QStringLiteral("feature/x"), QStringLiteral("main"));
    ASSERT_NE(first, nullptr);

    // A newer drop gets a dialog of its own and keeps its prompt while the old dialog goes.
    BranchDropDialog* second = drop(QStringLiteral("main"), QStringLiteral("feature/x"));
    ASSERT_NE(second, nullptr);
    // From here the first dialog is compared by address and not used, since it may be gone
    // already.
    EXPECT_NE(second, first);
    ASSERT_TRUE(store->branchDropPrompt().has_value());
    EXPECT_EQ(store->branchDropPrompt()->sourceBranch.name, QStringLiteral("main"));
    EXPECT_EQ(second->prompt(), store->branchDropPrompt());

    // The store clearing the prompt closes the dialog.
    store->setBranchDropPrompt(std::nullopt);
    // Null here covers both dialogs: neither the newer one nor the one it replaced may still be
    // visible.
    EXPECT_EQ(shownDialog(), nullptr);
}
