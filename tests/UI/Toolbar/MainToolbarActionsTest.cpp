/*
 * Clicks the toolbar's buttons and triggers its menu entries over a real repository, then checks
 * the effect in the store, in the repository or in the recorded launcher calls. The fixture
 * prepares the repository first, then the store, and builds the toolbar last, on a refreshed
 * store. Git work outlasts the click that starts it, so tests and teardown wait for it to finish.
 */
#include "Core/State/StoreActionTestSupport.h"

#include "Core/State/RecordingLauncher.h"
#include "UI/Toolbar/MainToolbar.h"

#include <QAction>
#include <QToolButton>

namespace {

// The toolbar over a real repository with one stash and a remote, shown in the workspace.
class MainToolbarActionsTest : public StoreActionTest {
protected:
    // The order matters to git: a.txt has to be committed before its change can be stashed, and
    // pushing with -u gives main an upstream on the remote.
    void SetUp() override {
        repo.commitFile(QStringLiteral("a.txt"), "a\n", QStringLiteral("first"));
        repo.addRemote(QStringLiteral("origin"), remote.path());
        repo.git({QStringLiteral("push"), QStringLiteral("-u"), QStringLiteral("origin"), QStringLiteral("main")});
        repo.writeFile(QStringLiteral("a.txt"), "changed\n");
        repo.stash(QStringLiteral("work in progress"));
        StoreActionTest::SetUp();
        store->setApplicationLauncher(launcher);
        store->setScreenMode(AppScreenMode::repositoryWorkspace);
        refreshAndWait(*store);
        toolbar = std::make_unique<MainToolbar>(*store, nullptr);
        toolbar->show();
    }

    // The toolbar works on the store by reference, so it is destroyed before the base class tears
    // down, and only once no git operation is running.
    void TearDown() override {
        ASSERT_TRUE(waitFor([this] { return !store->isRunningGitOperation(); }));
        toolbar.reset();
        StoreActionTest::TearDown();
    }

    QToolButton* button(const char* name) const {
        return toolbar->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    // Triggers the action directly, without opening its menu; a disabled action would do nothing.
    void choose(const char* entry) const { toolbar->findChild<QAction*>(QString::fromLatin1(entry))->trigger(); }

    // Bare, because git by default refuses a push to the branch checked out in a normal
    // repository.
    TempRepo remote{TempRepo::Kind::bare};
    // Shared with the store, so a test can read the calls the store made.
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::unique_ptr<MainToolbar> toolbar;
};

} // namespace

TEST_F(MainToolbarActionsTest, FetchStartsTheTrackedTransferAndHoldsTheTransfersBack) {
    button("fetchButton")->click();
    // Checked right after the click, before any waiting: the operation has to be registered by the
    // time click() returns.
    ASSERT_TRUE(store->activeTransferOperation().has_value());
    EXPECT_EQ(store->activeTransferOperation()->title, QStringLiteral("Fetching remotes"));
    EXPECT_FALSE(button("pullButton")->isEnabled());
    ASSERT_TRUE(waitFor([this] { return !store->isRunningGitOperation(); }));
    EXPECT_TRUE(button("pullButton")->isEnabled());
}

TEST_F(MainToolbarActionsTest, PopStashPopsTheNewestStash) {
    ASSERT_TRUE(button("popStashButton")->isEnabled());
    // stash@{0} is git's name for the newest stash. The fixture made just one, so popping it
    // empties the list and disables the button.
    expectSuccess(toastAfter([this] { button("popStashButton")->click(); }), QStringLiteral("Popped stash@{0}"),
                  QStringLiteral("tray.and.arrow.up"));
    EXPECT_TRUE(repo.stashList().isEmpty());
    EXPECT_FALSE(button("popStashButton")->isEnabled());
}

TEST_F(MainToolbarActionsTest, ReflogOpensTheReflogSheet) {
    button("reflogButton")->click();
    EXPECT_TRUE(store->isReflogSheetPresented());
}

TEST_F(MainToolbarActionsTest, TerminalMenuHandsTheFolderToOtherApplications) {
    const QString folder = repo.path();
    struct Case {
        const char* entry;
        QString call;
    };
    for (const Case& c : {Case{"openInTerminalAction", QStringLiteral("open Terminal: ") + folder},
                          Case{"openInGhosttyAction", QStringLiteral("open Ghostty: ") + folder},
                          Case{"openInWarpAction", QStringLiteral("open Warp: ") + folder},
                          Case{"showInFileManagerAction", QStringLiteral("reveal: ") + folder},
                          // No editor is installed: the folder opens in the file manager.
                          Case{"openInEditorAction", QStringLiteral("default: ") + folder}}) {
        // Cleared for each entry, so the comparison also fails when an entry makes more than one
        // call.
        launcher->calls.clear();
        choose(c.entry);
        EXPECT_EQ(launcher->calls, QStringList{c.call}) << c.entry;
    }
}
