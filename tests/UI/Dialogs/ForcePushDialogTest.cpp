/*
 * Follows the force push confirmation from the store's flag to the transfer it starts. Raising the
 * flag makes the controller show a dialog on the test's window; a test reads its texts or answers
 * it by button or key, then checks the flag, the transfer and that no dialog is left showing. A
 * push can go on after the click that started it, so the tests wait for the store to be idle
 * before asking again and before tearing down.
 */
#include "Core/State/StoreActionTestSupport.h"
#include "UI/Dialogs/ConfirmationDialogController.h"
#include "UI/Dialogs/ForcePushDialog.h"
#include "UI/DesignSystem/LineLimitedLabel.h"

#include <QPushButton>

// A repository on main that tracks main of a remote named "upstream" (no "origin"), shown in a window that
// carries the confirmations.
class ForcePushDialogTest : public StoreActionTest {
protected:
    void SetUp() override {
        repo.commitFile(QStringLiteral("a.txt"), "a\n", QStringLiteral("first"));
        repo.addRemote(QStringLiteral("upstream"), remote.path());
        // With -u main tracks upstream/main, the name the dialog's message is expected to show. It
        // runs before the refresh so that the store loads the branch with its upstream.
        repo.git({QStringLiteral("push"), QStringLiteral("-u"), QStringLiteral("upstream"), QStringLiteral("main")});
        StoreActionTest::SetUp();
        refreshAndWait(*store);
        controller = std::make_unique<ConfirmationDialogController>(*store, &window);
        window.show();
    }

    void TearDown() override {
        // The transfer test ends without waiting for its last push, which may still be using the
        // store and the remote.
        ASSERT_TRUE(waitFor([this] { return !store->isRunningGitOperation(); }));
        controller.reset();
        StoreActionTest::TearDown();
    }

    ForcePushDialog* ask() {
        store->setIsForcePushConfirmationPresented(true);
        // Looked up without waiting, so the controller has to show the dialog while the flag is
        // being set.
        ForcePushDialog* dialog = shownDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    ForcePushDialog* shownDialog() const {
        for (ForcePushDialog* dialog : window.findChildren<ForcePushDialog*>())
            if (dialog->isVisible()) return dialog;
        return nullptr;
    }

    static QString text(const QWidget* dialog, const char* name) {
        // Gives the whole text even where the label shortens it. The label must exist, as the
        // pointer is used unchecked.
        return dialog->findChild<LineLimitedLabel*>(QString::fromLatin1(name))->fullText();
    }

    static QPushButton* button(const QWidget* dialog, const char* name) {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Bare, because git by default refuses a push to the branch checked out in a repository with a
    // working tree.
    TempRepo remote{TempRepo::Kind::bare};
    QWidget window;
    // Declared after the window so that it is destroyed first.
    std::unique_ptr<ConfirmationDialogController> controller;
};

TEST_F(ForcePushDialogTest, NamesTheBranchAndTheRemoteItReallyPushesTo) {
    const ForcePushDialog* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, "dialogHeading"), QStringLiteral("Force Push “main” to remote?"));
    // The only remote is called upstream, so a message that assumed origin would fail here.
    EXPECT_EQ(text(dialog, "dialogMessage"),
              QStringLiteral("Force pushing rewrites remote history on upstream/main. Use --force-with-lease unless "
                             "you intentionally want to overwrite commits pushed by others."));
    EXPECT_EQ(button(dialog, "forcePushWithLeaseButton")->text(),
              QStringLiteral("Force Push (--force-with-lease) · Safer"));
    EXPECT_EQ(button(dialog, "forcePushOverwriteButton")->text(),
              QStringLiteral("Force Push (--force) · Overwrite Remote"));
    EXPECT_EQ(button(dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
}

TEST_F(ForcePushDialogTest, WithoutARepositoryNamesHEADAndPushesNothing) {
    // The dialog still opens with no active repository, and its texts fall back to HEAD and
    // origin.
    store->setActiveRepositoryID(std::nullopt);
    ForcePushDialog* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, "dialogHeading"), QStringLiteral("Force Push “HEAD” to remote?"));
    EXPECT_TRUE(text(dialog, "dialogMessage")
                    .startsWith(QStringLiteral("Force pushing rewrites remote history on origin/HEAD.")));
    button(dialog, "forcePushOverwriteButton")->click();
    // The click starts no transfer, yet it still lowers the flag as any other answer does.
    EXPECT_FALSE(store->activeTransferOperation().has_value());
    EXPECT_FALSE(store->isForcePushConfirmationPresented());
}

TEST_F(ForcePushDialogTest, EachForcePushStartsItsOwnTransferAndCloses) {
    struct Case {
        const char* button;
        QString title;
        QString commandSummary;
    };
    for (const Case& c : {Case{"forcePushWithLeaseButton", QStringLiteral("Force-pushing main (lease)"),
                               QStringLiteral("git push --force-with-lease --progress")},
                          Case{"forcePushOverwriteButton", QStringLiteral("Force-pushing main"),
                               QStringLiteral("git push --force --progress")}}) {
        // The first round's push may still be running when the second begins. In the first round
        // this normally returns at once.
        ASSERT_TRUE(waitFor([this] { return !store->isRunningGitOperation(); }));
        ForcePushDialog* dialog = ask();
        ASSERT_NE(dialog, nullptr) << c.button;
        button(dialog, c.button)->click();
        // Read straight after the click, so the transfer has to be recorded before the click
        // returns, not when the push ends. The assertion also guards the two reads of the optional
        // below.
        ASSERT_TRUE(store->activeTransferOperation().has_value()) << c.button;
        EXPECT_EQ(store->activeTransferOperation()->title, c.title);
        EXPECT_EQ(store->activeTransferOperation()->commandSummary, c.commandSummary);
        EXPECT_FALSE(store->isForcePushConfirmationPresented()) << c.button;
        EXPECT_EQ(shownDialog(), nullptr) << c.button;
    }
}

TEST_F(ForcePushDialogTest, CancelEscapeOrReturnLowersTheFlagAndPushesNothing) {
    enum class Way { cancelButton, escape, returnKey };
    for (const Way way : {Way::cancelButton, Way::escape, Way::returnKey}) {
        // The answer before lowered the flag, so each round raises it again and gets a dialog to
        // answer.
        ForcePushDialog* dialog = ask();
        ASSERT_NE(dialog, nullptr);
        switch (way) {
        case Way::cancelButton:
            button(dialog, "cancelButton")->click();
            break;
        case Way::escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Way::returnKey:  // the default answer is the harmless one
            QTest::keyClick(dialog, Qt::Key_Return);
            break;
        }
        // The number printed on failure tells the way: 0 is the cancel button, 1 Escape and 2
        // Return.
        EXPECT_FALSE(store->isForcePushConfirmationPresented()) << int(way);
        EXPECT_FALSE(store->activeTransferOperation().has_value()) << int(way);
        EXPECT_EQ(shownDialog(), nullptr) << int(way);
    }
    // Lowering the flag from elsewhere closes the dialog too.
    ASSERT_NE(ask(), nullptr);
    store->setIsForcePushConfirmationPresented(false);
    EXPECT_EQ(shownDialog(), nullptr);
}
