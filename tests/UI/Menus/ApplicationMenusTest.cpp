/*
 * Drives the menu bar built by ApplicationMenus::install as a user would, and reads the effect
 * from the store, from the recorded service calls or from a real git repository. The fixture
 * starts each test with a new store and an emptied data folder. A test prepares the store, calls
 * install(), then finds items by their shown text and triggers them. install() has to come before
 * the lookups, as they read the window it creates. Effects that end later are polled with waitFor,
 * the others are checked as soon as the trigger returns.
 */
#include <gtest/gtest.h>

#include "Core/Platform/DataFolder.h"
#include "Core/Platform/KelvoUpdaterController.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/About/AboutWindow.h"
#include "UI/About/KelvoAboutWindowController.h"
#include "UI/Menus/ApplicationMenus.h"
#include "UI/Support/ShortcutText.h"
#include "support/FakeHttpServer.h"
#include "support/LocalNetwork.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// A menu text as the user reads it: mnemonic marks removed, "&&" shown as "&".
QString shownText(QString text) {
    // The doubled mark is parked on a control character while single marks are removed, or it
    // would be removed with them: "&A && B" becomes "&A \x01 B", then "A \x01 B", then "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

// A menu's items as "Title|Shortcut", separators as "-".
std::vector<std::string> itemsOf(const QMenu* menu) {
    std::vector<std::string> items;
    for (const QAction* action : menu->actions()) {
        // An item without a shortcut keeps its bar, as in "Initialize New Repository…|", so a
        // shortcut added to it by mistake shows up as a difference.
        items.push_back(action->isSeparator() ? std::string("-")
                                              : (shownText(action->text()) + QStringLiteral("|") +
                                                 ShortcutText::native(action->shortcut()))
                                                    .toStdString());
    }
    return items;
}

using Items = std::vector<std::string>;

// Owns the store, the window and the answers of the stub services. The helpers build on each
// other: choose() uses item(), which uses menu().
class ApplicationMenusTest : public testing::Test {
protected:
    void SetUp() override {
        // Cleared before the store is constructed, so the store can't find anything an earlier
        // test left there.
        clearDataFolder();
        store = std::make_unique<WorkspaceStore>();
        toastRecording = QObject::connect(store.get(), &WorkspaceStore::toastChanged, [this] {
            // The signal can also come when no toast is set, and that is skipped. The toast is
            // copied into the list, so it outlasts its replacement in the store.
            if (store->toast()) toasts.append(*store->toast());
        });
    }
    void TearDown() override {
        // The recording stops first, so nothing is added while the objects go. The window goes
        // before the store because its menus were installed with a reference to that store, and
        // the folder goes last so that it also takes what the store wrote up to its end.
        QObject::disconnect(toastRecording);
        window.reset();
        store.reset();
        clearDataFolder();
    }

    // Deletes everything below the path DataFolder reports in the test process; a folder that
    // doesn't exist is passed over.
    static void clearDataFolder() {
        const QString folder = DataFolder::kelvoDirectory();
        if (QFileInfo(folder).isDir()) QDir(folder).removeRecursively();
    }

    // Services that record what the menus asked of them, with an update wrapper that names no feed.
    ApplicationMenuServices recordingServices() {
        // The callbacks capture the fixture, not its values, so a test can change sidebarVisible
        // or installation after install() and the menus get the new value at their next call.
        return ApplicationMenuServices{
            .showSettings = [this] { calls.append("showSettings"); },
            .isSidebarVisible = [this] { return sidebarVisible; },
            .setSidebarVisible = [this](bool visible) { sidebarVisible = visible; },
            .installCommandLineTool = [this] { return installation; },
            .updater = &unconfiguredUpdater,
        };
    }

    // Puts the repository with one commit in the library and makes it the active one.
    void activate(const TempRepo& repo) {
        repo.commitFile("README.md", "hello\n", "Initial commit");
        const RepositoryItem repository{.name = "repo", .localPath = repo.path()};
        // Replaces the whole library, and comes before the id is made active so that the id
        // belongs to an item the library holds.
        store->setRepositories({repository});
        store->setActiveRepositoryID(repository.id);
    }

    void install(ApplicationMenuServices services) {
        // A second call replaces the window and its menus, while the store and its state stay.
        window = std::make_unique<QMainWindow>();
        ApplicationMenus::install(*window, *store, std::move(services));
    }

    // Looks a menu up by its text without mnemonic marks. An unknown title is recorded as a
    // failure without ending the test, and gives null.
    QMenu* menu(const QString& title) const {
        for (QAction* action : window->menuBar()->actions()) {
            if (shownText(action->text()) == title) return action->menu();
        }
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }

    // The title must match in full, including the "…" character. A missing menu gives null without
    // a second failure, since menu() has already recorded one.
    QAction* item(const QString& menuTitle, const QString& title) const {
        QMenu* found = menu(menuTitle);
        if (!found) return nullptr;
        for (QAction* action : found->actions()) {
            if (shownText(action->text()) == title) return action;
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }

    // Its assertions return from this helper only, so the calling test goes on after a failure
    // here.
    void choose(const QString& menuTitle, const QString& title) {
        QAction* action = item(menuTitle, title);
        ASSERT_NE(action, nullptr);
        // Checked first because Qt ignores a trigger on an action that was explicitly disabled,
        // and the failure would then appear only later, as a missing effect.
        ASSERT_TRUE(action->isEnabled()) << title.toStdString();
        action->trigger();
    }

    // Held by pointer, like the window, so that TearDown decides the order in which they are
    // destroyed.
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<QMainWindow> window;
    // Names of the recorded calls in the order they came. Only showSettings adds to it; the other
    // services work through the fields below.
    QStringList calls;
    // The toasts shown since SetUp, oldest first.
    QList<ToastMessage> toasts;
    QMetaObject::Connection toastRecording;
    // Plays the part of the real sidebar: one service reads it, another writes it. It starts as
    // true, so the menu item starts checked.
    bool sidebarVisible = true;
    // What the installation service returns; a test sets it before it triggers the item.
    CommandLineToolInstallation installation;
    // Passed to the menus by address. It outlives them because TearDown drops the window before
    // the fixture's members are destroyed.
    KelvoUpdaterController unconfiguredUpdater{KelvoUpdaterController::BuildSettings{"", "0.1.0", "1"}};
};

}  // namespace

// Whole lists are compared, so an item that is missing, added, moved or given another shortcut
// fails here. A deliberate change to a menu has to be made in these lists too.
TEST_F(ApplicationMenusTest, OffersEveryItemInOrderWithItsShortcut) {
    install(recordingServices());

    Items titles;
    for (const QAction* action : window->menuBar()->actions()) {
        titles.push_back(shownText(action->text()).toStdString());
    }
    EXPECT_EQ(titles, Items({"File", "View", "Repository", "Help"}));

    EXPECT_EQ(itemsOf(menu("File")), Items({
                                         "Open Local Repository…|Ctrl+O",
                                         "Scan Folder for Repositories…|Ctrl+Alt+O",
                                         "Clone Repository…|Ctrl+Shift+O",
                                         "Initialize New Repository…|",
                                         "Create Repository on GitHub…|",
                                         "-",
                                         "Quick Open / Command Palette…|Ctrl+K",
                                         "New Folder…|Ctrl+Shift+N",
                                         "-",
                                         "Settings…|Ctrl+,",
                                         "-",
                                         "Quit|Ctrl+Q",
                                     }));
    EXPECT_EQ(itemsOf(menu("View")), Items({"Show Sidebar|F9"}));
    EXPECT_EQ(itemsOf(menu("Repository")), Items({
                                               "Repositories Library|Ctrl+0",
                                               "Working Copy|Ctrl+1",
                                               "Commit History|Ctrl+2",
                                               "Stashes|Ctrl+3",
                                               "Pull Requests|Ctrl+4",
                                               "-",
                                               "Refresh Status|Ctrl+R",
                                               "Generate AI Commit Message|Ctrl+Shift+G",
                                               "Pre-Commit AI Code Review…|",
                                               "Explain Working Copy Diff with AI…|",
                                               "-",
                                               "Git Worktrees…|",
                                               "Visual Git Bisect…|",
                                               "Git LFS Manager…|",
                                               "Compare Branches / Commits…|",
                                               "Stacked Branches & Restack…|",
                                               "Submodules Manager…|",
                                               "Patches & Export Archive…|",
                                               "Git Hooks Manager…|",
                                               "Repository Analytics…|",
                                               "CI Pipelines & Live Logs…|",
                                               "Git Profiles & SSH Keys…|",
                                               "-",
                                               "Smart Undo Last Git Action|Ctrl+Alt+Z",
                                               "Smart Undo History…|",
                                               "Git Reflog & Recovery…|",
                                               "Toggle Built-in Terminal|Ctrl+`",
                                               "Toggle Git Activity Console|Ctrl+Shift+Y",
                                               "Open Repository in Preferred Editor|",
                                               "-",
                                               "Fetch|Ctrl+Shift+F",
                                               "Pull|Ctrl+Shift+L",
                                               "Pull with Options…|",
                                               "Push|Ctrl+Shift+P",
                                               "Push with Options…|",
                                               "Manage Remotes…|",
                                               "-",
                                               "New Branch…|Ctrl+B",
                                               "Save Stash…|Ctrl+Alt+S",
                                               "-",
                                               "Stage All Changes|Ctrl+Alt+A",
                                               "Unstage All Changes|",
                                           }));
    EXPECT_EQ(itemsOf(menu("Help")), Items({
                                         "About KelvoGit|",
                                         "Check for Updates…|",
                                         "-",
                                         "Install Command Line Tool (“kelvogit”)…|",
                                     }));
}

TEST_F(ApplicationMenusTest, EveryWiredItemIsEnabledWhetherOrNotARepositoryIsOpen) {
    install(recordingServices());
    // Pins down the case without an active repository. With one open, choose() makes the same
    // check for the items that other tests trigger.
    ASSERT_FALSE(store->activeRepository().has_value());

    for (const char* title : {"File", "View", "Repository", "Help"}) {
        for (const QAction* action : menu(title)->actions()) {
            if (action->isSeparator()) continue;
            EXPECT_TRUE(action->isEnabled()) << shownText(action->text()).toStdString();
        }
    }
}

TEST_F(ApplicationMenusTest, ServicesLeftEmptyDisableTheirItems) {
    // Only the updater is filled in. The callbacks stay empty std::function objects, which would
    // throw if called, so the items that depend on them have to be disabled.
    ApplicationMenuServices services;
    services.updater = &unconfiguredUpdater;
    install(services);
    // One item for each kind of empty service: the settings callback, the pair of sidebar
    // callbacks and the command line tool installer.
    for (const auto& [menuTitle, title] : {std::pair{"File", "Settings…"}, std::pair{"View", "Show Sidebar"},
                                           std::pair{"Help", "Install Command Line Tool (“kelvogit”)…"}}) {
        EXPECT_FALSE(item(menuTitle, title)->isEnabled()) << title;
    }
    // An update wrapper that names no feed can still be asked: it answers with a note for the developer.
    EXPECT_TRUE(item("Help", "Check for Updates…")->isEnabled());
}

TEST_F(ApplicationMenusTest, CheckForUpdatesIsGreyedExactlyWhileNoCheckCanStart) {
    // Set before the updater is constructed, so that the check triggered below is the only one and
    // the item starts out enabled.
    QSettings().setValue(KelvoUpdaterController::autoCheckSettingKey.toString(), false);
    FakeHttpServer server;
    // The delay of 1500 ms keeps the check running while the disabled state is read. The 404 then
    // ends it, which shows that a failed check enables the item again too.
    server.enqueue({.status = 404, .headers = {}, .body = {}, .delay = std::chrono::milliseconds(1500)});
    LocalNetwork network(server.url());
    KelvoUpdaterController updater(KelvoUpdaterController::BuildSettings{"https://feed.test/appcast.xml", "0.1.0", "1"},
                                   &network);
    ApplicationMenuServices services = recordingServices();
    services.updater = &updater;
    install(services);

    QAction* check = item("Help", "Check for Updates…");
    ASSERT_TRUE(check->isEnabled());
    check->trigger();
    // Read straight after the trigger, with no events processed in between: the check has to count
    // as started, and the item be greyed, before trigger() returns.
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(waitFor([&] { return updater.canCheckForUpdates(); }));
    // No second wait: once the updater can check again, the item must have followed.
    EXPECT_TRUE(check->isEnabled());
    // Settings outlast the test, so the key is removed to leave later tests with the default.
    QSettings().remove(KelvoUpdaterController::autoCheckSettingKey.toString());
}

TEST_F(ApplicationMenusTest, AboutOpensTheOneAboutWindow) {
    install(recordingServices());
    choose("Help", "About KelvoGit");
    // The window belongs to a controller shared by the whole process, not to the fixture, so
    // TearDown doesn't remove it.
    AboutWindow* about = KelvoAboutWindowController::shared().window();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About KelvoGit");

    choose("Help", "About KelvoGit");
    // The same pointer means that the second choice brought back the existing window and didn't
    // build another.
    EXPECT_EQ(KelvoAboutWindowController::shared().window(), about);
    // Closed by hand, as it would otherwise stay on screen during later tests.
    about->close();
}

TEST_F(ApplicationMenusTest, EachItemSetsItsPropertyOrCallsItsOperation) {
    // The comparison opens on a repository only.
    TempRepo repo;
    activate(repo);
    install(recordingServices());
    // One menu item and the condition its choice must bring about.
    struct Case {
        const char* menu;
        const char* title;
        // Evaluated twice, before the choice and after it, so it has to read the store without
        // changing it.
        std::function<bool(const WorkspaceStore&)> done;
    };
    // All cases run on one store and nothing is closed in between, so each condition must name
    // what its own item changes. The terminal and the console share the dock: with the terminal
    // open, the console's condition is still false because the active tab is the terminal. The
    // archive case also asks for an empty initial commit, since the menu has no commit to pass on.
    const QList<Case> cases = {
        {"File", "Scan Folder for Repositories…", [](auto& s) { return s.isScanRepositoriesSheetPresented(); }},
        {"File", "Clone Repository…", [](auto& s) { return s.isCloneSheetPresented(); }},
        {"File", "Create Repository on GitHub…", [](auto& s) { return s.isCreateGitHubRepoSheetPresented(); }},
        {"File", "Quick Open / Command Palette…", [](auto& s) { return s.isCommandPalettePresented(); }},
        {"File", "New Folder…", [](auto& s) { return s.isNewFolderSheetPresented(); }},
        {"Repository", "Git Worktrees…", [](auto& s) { return s.isWorktreesSheetPresented(); }},
        {"Repository", "Visual Git Bisect…", [](auto& s) { return s.isBisectSheetPresented(); }},
        {"Repository", "Git LFS Manager…", [](auto& s) { return s.isLFSSheetPresented(); }},
        {"Repository", "Compare Branches / Commits…", [](auto& s) { return s.isCompareSheetPresented(); }},
        {"Repository", "Stacked Branches & Restack…", [](auto& s) { return s.isStackedBranchesSheetPresented(); }},
        {"Repository", "Submodules Manager…", [](auto& s) { return s.isSubmodulesSheetPresented(); }},
        {"Repository", "Patches & Export Archive…",
         [](auto& s) { return s.isPatchArchiveSheetPresented() && !s.patchArchiveInitialCommitSHA().has_value(); }},
        {"Repository", "Git Hooks Manager…", [](auto& s) { return s.isHooksSheetPresented(); }},
        {"Repository", "Repository Analytics…", [](auto& s) { return s.isAnalyticsSheetPresented(); }},
        {"Repository", "CI Pipelines & Live Logs…", [](auto& s) { return s.isCIInspectorSheetPresented(); }},
        {"Repository", "Git Profiles & SSH Keys…", [](auto& s) { return s.isIdentityProfilesSheetPresented(); }},
        {"Repository", "Smart Undo History…", [](auto& s) { return s.isUndoHistorySheetPresented(); }},
        {"Repository", "Git Reflog & Recovery…", [](auto& s) { return s.isReflogSheetPresented(); }},
        {"Repository", "Toggle Built-in Terminal",
         [](auto& s) { return s.isBottomDockPresented() && s.activeBottomDockTab() == BottomDockTab::terminal; }},
        {"Repository", "Toggle Git Activity Console",
         [](auto& s) { return s.isActivityConsolePresented() && s.activeBottomDockTab() == BottomDockTab::console; }},
        {"Repository", "Pull with Options…", [](auto& s) { return s.isPullSheetPresented(); }},
        {"Repository", "Push with Options…", [](auto& s) { return s.isPushSheetPresented(); }},
        {"Repository", "Manage Remotes…", [](auto& s) { return s.isRemotesSheetPresented(); }},
        {"Repository", "New Branch…", [](auto& s) { return s.isNewBranchSheetPresented(); }},
        {"Repository", "Save Stash…", [](auto& s) { return s.isNewStashSheetPresented(); }},
    };
    for (const Case& c : cases) {
        // Without this check, a property already set by the start or by an earlier case would let
        // an item that does nothing pass.
        ASSERT_FALSE(c.done(*store)) << c.title;
        choose(c.menu, c.title);
        EXPECT_TRUE(c.done(*store)) << c.title;
    }

    // Settings are opened through a service and leave no mark in the store, so they stand outside
    // the table. The exact list also shows that no case above called that service.
    choose("File", "Settings…");
    EXPECT_EQ(calls, QStringList({"showSettings"}));
}

TEST_F(ApplicationMenusTest, NavigationShowsTheWorkspaceAtTheChosenDestination) {
    install(recordingServices());
    // The selection starts away from the working copy, so the first choice has to change it. The
    // next line shows that selecting alone doesn't leave the library.
    store->setSidebarSelection(RepoSidebarDestination::stashes());
    ASSERT_EQ(store->screenMode(), AppScreenMode::repositoriesLibrary);

    // From the library, one step to the workspace with the working copy selected.
    choose("Repository", "Working Copy");
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoryWorkspace);
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::workingCopy());

    // Back to the library: the sidebar keeps its selection.
    choose("Repository", "Repositories Library");
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoriesLibrary);
    EXPECT_EQ(store->sidebarSelection(), RepoSidebarDestination::workingCopy());

    // The library again: nothing changes.
    QSignalSpy screenChanges(store.get(), &WorkspaceStore::screenModeChanged);
    QSignalSpy selectionChanges(store.get(), &WorkspaceStore::sidebarSelectionChanged);
    choose("Repository", "Repositories Library");
    EXPECT_EQ(screenChanges.count(), 0);
    EXPECT_EQ(selectionChanges.count(), 0);

    // Commit History is chosen from the library, the other two from the workspace already open, so
    // both starting points are covered. Each destination differs from the one before it, so a
    // choice without effect can't pass.
    struct Case { const char* title; RepoSidebarDestination destination; };
    for (const Case& c : {Case{"Commit History", RepoSidebarDestination::historyAll()},
                          Case{"Stashes", RepoSidebarDestination::stashes()},
                          Case{"Pull Requests", RepoSidebarDestination::pullRequests()}}) {
        choose("Repository", c.title);
        EXPECT_EQ(store->screenMode(), AppScreenMode::repositoryWorkspace) << c.title;
        EXPECT_EQ(store->sidebarSelection(), c.destination) << c.title;
    }
}

TEST_F(ApplicationMenusTest, TheSidebarItemFlipsTheSidebarAndShowsItsState) {
    install(recordingServices());
    QAction* sidebar = item("View", "Show Sidebar");
    ASSERT_TRUE(sidebar->isCheckable());
    // The menu hasn't been opened yet, so this state was read while the menus were installed.
    EXPECT_TRUE(sidebar->isChecked());

    sidebar->trigger();
    EXPECT_FALSE(sidebarVisible);
    // Emitting the signal makes the menu read the state as if it were opening, without a popup on
    // screen. Triggering a checkable action flips its mark by itself, so only this step shows that
    // the mark follows the service.
    Q_EMIT menu("View")->aboutToShow();
    EXPECT_FALSE(sidebar->isChecked());

    // Shown again by other means (the split view): the menu reads it when it opens.
    sidebarVisible = true;
    Q_EMIT menu("View")->aboutToShow();
    EXPECT_TRUE(sidebar->isChecked());
}

TEST_F(ApplicationMenusTest, TheCommandLineToolInstallationIsReportedAsAToast) {
    install(recordingServices());
    const QString title = "Install Command Line Tool (“kelvogit”)…";

    // Each result is set before its choice, as the service returns whatever the field holds at
    // that moment. The message becomes the toast's title, and succeeded decides its symbol and
    // error mark.
    installation = {.succeeded = true, .installedPath = "/home/u/.local/bin/kelvogit", .message = "Installed kelvogit"};
    choose("Help", title);
    installation = {.succeeded = false, .installedPath = {}, .message = "No writable folder on PATH"};
    choose("Help", title);

    // An ASSERT, because the lines below index both entries. There is no wait, so each toast has
    // to be set during the trigger.
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts[0].title, "Installed kelvogit");
    EXPECT_EQ(toasts[0].symbol, "terminal.fill");
    EXPECT_FALSE(toasts[0].isError);
    EXPECT_EQ(toasts[1].title, "No writable folder on PATH");
    EXPECT_EQ(toasts[1].symbol, "exclamationmark.triangle.fill");
    EXPECT_TRUE(toasts[1].isError);
}

TEST_F(ApplicationMenusTest, ShortcutsReachTheirItemsFromTheWindow) {
    install(recordingServices());
    window->show();
    window->activateWindow();
    // The window system activates a window some time after the request, and Qt matches window
    // shortcuts only in the active window, so keys sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The three keys cover three routes: a property of the store, navigation and a service
    // callback.
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(store->isCommandPalettePresented());
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoryWorkspace);
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList({"showSettings"}));
}

TEST_F(ApplicationMenusTest, TheAIReviewAndExplanationOpenOnTheActiveRepository) {
    TempRepo repo;
    activate(repo);
    install(recordingServices());

    choose("Repository", "Pre-Commit AI Code Review…");
    EXPECT_TRUE(store->isAIReviewSheetPresented());
    choose("Repository", "Explain Working Copy Diff with AI…");
    EXPECT_TRUE(store->isAIExplainSheetPresented());
    // The sheets open at once while their work goes on. The repository is a local variable and is
    // deleted when the test body ends, before TearDown drops the store, so the work has to finish
    // first.
    EXPECT_TRUE(waitFor([&] { return !store->isRunningAIReview() && !store->isLoadingAIExplain(); }));
}

TEST_F(ApplicationMenusTest, StagingAndRefreshActOnTheActiveRepository) {
    TempRepo repo;
    activate(repo);
    install(recordingServices());

    // Waited for through the store's own reloads: a git status of the test's would compete for the index lock.
    const auto shownEntries = [&] {
        QStringList entries;
        if (const auto active = store->activeRepository()) {
            for (const FileChange& file : active->workingCopyFiles) {
                entries.append(file.path + (file.isStaged ? " staged" : " unstaged"));
            }
        }
        return entries;
    };
    // Written behind the store's back, so that the refresh has something to find. Each later wait
    // expects a state that differs from the previous one and can't be met by an old reading.
    repo.writeFile("new.txt", "new\n");
    choose("Repository", "Refresh Status");
    EXPECT_TRUE(waitFor([&] { return shownEntries() == QStringList({"new.txt unstaged"}); }));

    choose("Repository", "Stage All Changes");
    EXPECT_TRUE(waitFor([&] { return shownEntries() == QStringList({"new.txt staged"}); }));
    choose("Repository", "Unstage All Changes");
    EXPECT_TRUE(waitFor([&] { return shownEntries() == QStringList({"new.txt unstaged"}); }));
}

TEST_F(ApplicationMenusTest, SmartUndoReversesTheNewestRecordedAction) {
    TempRepo repo;
    // The steps of activate() are written out because the test needs the first commit's hash. The
    // second commit moves the head away from it, so the undo has a visible distance to go back.
    const QString base = repo.commitFile("README.md", "hello\n", "Initial commit");
    repo.commitFile("README.md", "changed\n", "Second commit");
    const RepositoryItem repository{.name = "repo", .localPath = repo.path()};
    store->setRepositories({repository});
    store->setActiveRepositoryID(repository.id);
    // The action is recorded by hand, with no real reset before it. Undoing it has to move the
    // head from the second commit to this hash.
    store->recordUndoAction(GitUndoAction{.kind = GitUndoAction::Kind::reset, .previousHeadSHA = base});
    install(recordingServices());

    choose("Repository", "Smart Undo Last Git Action");
    // The entry leaves the stack as soon as the item is chosen, while the head is read only after
    // the git operation has ended.
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_EQ(repo.head(), base);
}

TEST_F(ApplicationMenusTest, RemoteItemsStartTheirTransfers) {
    TempRepo repo;
    repo.commitFile("README.md", "hello\n", "Initial commit");
    const RepositoryItem repository{.name = "repo", .localPath = repo.path()};
    store->setRepositories({repository});
    store->setActiveRepositoryID(repository.id);
    install(recordingServices());

    // The menu title and the command line that the store must report for its transfer.
    struct Case { const char* title; const char* command; };
    for (const Case& c : {Case{"Fetch", "git fetch --all --prune --progress"}, Case{"Pull", "git pull --progress"},
                          Case{"Push", "git push --progress"}}) {
        choose("Repository", c.title);
        // The transfer has to exist when the trigger returns. An ASSERT, since the next line
        // dereferences it.
        ASSERT_TRUE(store->activeTransferOperation().has_value()) << c.title;
        EXPECT_EQ(store->activeTransferOperation()->commandSummary, c.command);
        // Without a remote the transfer may fail; either way it ends before the next one starts.
        EXPECT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); })) << c.title;
        // Cleared so that the next case can't pass on the transfer left by this one.
        store->dismissTransferOperation();
    }
}

TEST_F(ApplicationMenusTest, OpenLocalRepositoryAddsTheChosenFolderToTheLibrary) {
    TempRepo repo;
    repo.commitFile("README.md", "hello\n", "Initial commit");
    install(recordingServices());

    choose("File", "Open Local Repository…");
    // The choice returns while the panel is still open, so the test can find it among the window's
    // children by its object name and operate it.
    auto* panel = window->findChild<QFileDialog*>("openLocalRepositoryPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);

    panel->selectFile(repo.path());
    static_cast<QDialog*>(panel)->accept();  // QFileDialog hides accept(); the dialog's is the same slot
    // The folder is added some time after the panel closes. The size is tested before first() is
    // called, and canonical paths are compared so that a temporary folder reached through a
    // symbolic link still matches.
    EXPECT_TRUE(waitFor([&] {
        return store->repositories().size() == 1 &&
               QFileInfo(store->repositories().first().localPath).canonicalFilePath() ==
                   QFileInfo(repo.path()).canonicalFilePath();
    }));
    // Passes only if the library has an entry and that entry carries no folder id; the empty test
    // comes first to guard first().
    EXPECT_FALSE(store->repositories().isEmpty() || store->repositories().first().logicalFolderID.has_value());
}
