/*
 * Drives a main window through its store and checks what the window then shows: its size and
 * titles, the current screen, the dock, the sidebar, toasts and sheets. Each test builds its own
 * store before the window, so the window is destroyed first and its store outlives it. Many
 * expectations read the window straight after a store call, so the window has to follow the store
 * at once, without a turn of the event loop. Where layout, deletion or keyboard focus matters, the
 * test lets events run first. Widgets are found by object name or type, so renaming one in the
 * views breaks the lookups here.
 */
#include "MainWindowTestSupport.h"

#include "UI/MainWindow/MainSplitView.h"
#include "UI/MainWindow/MainWindow.h"
#include "UI/Terminal/KelvoBottomDockView.h"
#include "UI/Repositories/LibraryViewState.h"
#include "UI/Repositories/RepositoriesLibraryView.h"

#include "UI/Toast/ToastOverlayView.h"
#include "support/TestScreens.h"

#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>

namespace {

using MainWindowFrame = MainWindowTest;

// The current page of the window's screen stack; the tests tell the library from the workspace by
// the page's object name.
QWidget* shownScreen(const MainWindow& window) {
    return window.findChild<QStackedWidget*>("screens")->currentWidget();
}

TEST_F(MainWindowFrame, OpensAtItsDefaultSizeAndNeverShrinksBelowItsMinimum) {
    WorkspaceStore store;
    MainWindow window(store);
    window.show();
    EXPECT_EQ(window.size(), QSize(1440, 900));
    EXPECT_EQ(window.minimumSize(), QSize(1040, 650));
    // Below the minimum on both axes, so Qt raises the request to 1040 by 650.
    window.resize(800, 500);
    EXPECT_EQ(window.size(), QSize(1040, 650));
}

// On a laptop's screen, and on one no larger than the window's own minimum, the window and its minimum
// give way to the screen's available area, frame included, so nothing of it lies past the screen's edge.
TEST_F(MainWindowFrame, OnASmallScreenItOpensWithinTheScreensAvailableArea) {
    for (QScreen* screen : TestScreens::smallScreens()) {
        const QRect available = screen->availableGeometry();
        SCOPED_TRACE(TestScreens::sizeName(*screen));
        WorkspaceStore store;
        MainWindow window(store);
        // Screen and position are set before the window is shown, so its first appearance is
        // already on the small screen. Starting at the top left corner, a frame that is too large
        // would stick out to the right or below.
        window.setScreen(screen);
        window.move(available.topLeft());
        window.show();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << frame.width() << "x" << frame.height();
        // What the title bar and borders add around the content; zero where the platform draws
        // none. The minimum size leaves it out, so it is added before comparing with the screen.
        const QSize decoration = frame.size() - window.size();
        EXPECT_LE(window.minimumWidth() + decoration.width(), available.width());
        EXPECT_LE(window.minimumHeight() + decoration.height(), available.height());
        // boundedTo takes the smaller value on each axis by itself: a minimum of 1040 by 650 with
        // 1000 by 700 available becomes 1000 by 650.
        EXPECT_EQ(window.minimumSize(), MainWindow::minimumWindowSize.boundedTo(available.size() - decoration))
            << "the minimum gives way only as far as the screen needs";
    }
}

TEST_F(MainWindowFrame, TitleAndSubtitleNameTheLibraryOrTheOpenRepository) {
    const LogicalFolder work{.name = "Work"};
    struct Case {
        const char* what;
        // Runs on a store that already has its window, so each case checks that the titles follow
        // a change, not just how they start.
        std::function<void(WorkspaceStore&)> prepare;
        QString title;
        QString subtitle;
    };
    const QList<Case> cases{
        {"an empty library", [](WorkspaceStore&) {}, "Repositories", "0 repositories \u00b7 0 folders"},
        {"a library of twelve in three folders",
         [](WorkspaceStore& store) {
             QList<RepositoryItem> twelve;
             for (int i = 0; i < 12; ++i) twelve.append(repositoryNamed(QString::number(i)));
             store.setRepositories(twelve);
             store.setLogicalFolders({LogicalFolder{.name = "a"}, LogicalFolder{.name = "b"}, LogicalFolder{.name = "c"}});
         },
         "Repositories", "12 repositories \u00b7 3 folders"},
        {"the workspace mode without an active repository",
         [](WorkspaceStore& store) {
             store.setRepositories({repositoryNamed("kelvo")});
             // The mode alone is not enough: with no active repository the window keeps the
             // library's titles. The single repository also checks the singular form.
             store.setScreenMode(AppScreenMode::repositoryWorkspace);
         },
         "Repositories", "1 repository \u00b7 0 folders"},
        {"an active repository while the library is shown",
         [](WorkspaceStore& store) {
             const RepositoryItem item = repositoryNamed("kelvo");
             store.setRepositories({item});
             store.setLogicalFolders({LogicalFolder{.name = "a"}});
             // The reverse case: a repository is active, but the mode was left at the library.
             store.setActiveRepositoryID(item.id);
         },
         "Repositories", "1 repository \u00b7 1 folder"},
        {"a repository in no folder",
         [](WorkspaceStore& store) {
             const RepositoryItem item = repositoryNamed("kelvo");
             store.setRepositories({item});
             showWorkspaceOf(store, item);
         },
         "kelvo", "Ungrouped \u2014 main"},
        {"a repository in a folder",
         [&](WorkspaceStore& store) {
             // Filed under the id of the folder put in the store on the next line, which is how
             // the subtitle finds the name "Work".
             const RepositoryItem item = repositoryNamed("kelvo", "feature/x", work.id);
             store.setLogicalFolders({work});
             store.setRepositories({item});
             showWorkspaceOf(store, item);
         },
         "kelvo", "Work \u2014 feature/x"},
        {"a repository whose folder was deleted",
         [](WorkspaceStore& store) {
             // A fresh id that matches no folder in the store, so the subtitle falls back to
             // "Ungrouped".
             const RepositoryItem item = repositoryNamed("kelvo", "main", QUuid::createUuid());
             store.setRepositories({item});
             showWorkspaceOf(store, item);
         },
         "kelvo", "Ungrouped \u2014 main"},
        {"a repository whose folder on disk went missing while shown (nothing of it is loaded any more)",
         [](WorkspaceStore& store) {
             // The branch is empty, as nothing is loaded; once the id is marked missing, "Folder
             // Missing" stands in the branch's place.
             const RepositoryItem item = repositoryNamed("kelvo", QString());
             store.setRepositories({item});
             showWorkspaceOf(store, item);
             store.setMissingRepositoryIDs({item.id});
         },
         "kelvo", "Ungrouped \u2014 Folder Missing"},
    };
    for (const Case& c : cases) {
        WorkspaceStore store;
        MainWindow window(store);
        c.prepare(store);
        EXPECT_EQ(window.windowTitle(), c.title) << c.what;
        EXPECT_EQ(window.splitView().windowSubtitleText(), c.subtitle) << c.what;
        // The subtitle is read from the label as well, so the split view's text and the one on
        // screen cannot drift apart.
        EXPECT_EQ(window.findChild<QLabel*>("windowSubtitle")->text(), c.subtitle) << c.what;
    }
}

TEST_F(MainWindowFrame, ShowsTheWorkspaceOnlyForAnActiveRepositoryInWorkspaceMode) {
    WorkspaceStore store;
    MainWindow window(store);
    window.show();
    EXPECT_EQ(shownScreen(window)->objectName(), "RepositoriesLibraryView");

    const RepositoryItem kelvo = repositoryNamed("kelvo"), other = repositoryNamed("other");
    store.setRepositories({kelvo, other});
    showWorkspaceOf(store, kelvo);
    EXPECT_EQ(shownScreen(window)->objectName(), "workspaceSplitter");
    EXPECT_TRUE(window.findChild<QWidget*>("RepoSidebarView")->isVisible());
    EXPECT_EQ(window.windowTitle(), "kelvo");

    // Only the active id changes and the mode stays, so the title has to follow the id by itself.
    store.setActiveRepositoryID(other.id);
    EXPECT_EQ(window.windowTitle(), "other");

    // The active id now names a repository that is no longer listed, which counts as having none.
    store.setRepositories({kelvo});  // the active repository leaves the library
    EXPECT_EQ(shownScreen(window)->objectName(), "RepositoriesLibraryView");
    EXPECT_EQ(window.windowTitle(), "Repositories");

    // With a listed repository active again, it is the mode alone that keeps the library on
    // screen.
    store.setActiveRepositoryID(kelvo.id);
    store.setScreenMode(AppScreenMode::repositoriesLibrary);
    EXPECT_EQ(shownScreen(window)->objectName(), "RepositoriesLibraryView");
    EXPECT_EQ(window.windowTitle(), "Repositories");
}

TEST_F(MainWindowFrame, EachVisitToTheLibraryStartsItsOwnStateAfresh) {
    WorkspaceStore store;
    const LogicalFolder work{.name = "Work"};
    const RepositoryItem kelvo = repositoryNamed("kelvo");
    store.setLogicalFolders({work});
    RepositoryItem filed = repositoryNamed("filed");
    filed.logicalFolderID = work.id;
    store.setRepositories({kelvo, filed});
    MainWindow window(store);
    window.show();

    auto* library = qobject_cast<RepositoriesLibraryView*>(shownScreen(window));
    ASSERT_NE(library, nullptr);
    // The section's key is the folder's id without braces and in capitals. Collapsing it gives the
    // view some state that the next visit must not show.
    library->viewState().toggleCollapsed(work.id.toString(QUuid::WithoutBraces).toUpper());
    // Both values differ from the ones expected at the end, 0 and true, so the later checks can
    // tell a reset from no change.
    store.setGithubVisibilityFilter(2);
    store.setGithubUseSSH(false);

    showWorkspaceOf(store, kelvo);
    store.setScreenMode(AppScreenMode::repositoriesLibrary);
    // Looked up again instead of reusing the earlier pointer, which may not outlive the visit to
    // the workspace.
    library = qobject_cast<RepositoriesLibraryView*>(shownScreen(window));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->viewState().collapsedGroupKeys().isEmpty()) << "every section starts expanded";
    EXPECT_EQ(store.githubVisibilityFilter(), 0) << "the GitHub tab shows every repository again";
    EXPECT_TRUE(store.githubUseSSH());
}

TEST_F(MainWindowFrame, BottomDockIsShownWhileEitherDockFlagIsSetAndBuiltAnewEachTime) {
    WorkspaceStore store;
    MainWindow window(store);
    window.show();
    // Searches anew at each call, because the dock comes and goes during the test.
    const auto dock = [&] { return window.findChild<QWidget*>("KelvoBottomDockView"); };
    EXPECT_EQ(dock(), nullptr);

    store.setIsBottomDockPresented(true);
    ASSERT_NE(dock(), nullptr);
    // Turns null when the widget is destroyed, which tells a deleted dock from a hidden one.
    QPointer<QWidget> first = dock();
    QCoreApplication::processEvents();  // lays the dock out
    EXPECT_EQ(first->height(), KelvoBottomDockView::defaultHeight);
    EXPECT_EQ(first->width(), window.splitView().width()) << "across the full width";
    // The second flag goes up before the first comes down, so at no moment are both down and the
    // same dock must stay.
    store.setIsActivityConsolePresented(true);
    store.setIsBottomDockPresented(false);
    EXPECT_EQ(dock(), first.data()) << "one flag still holds it";

    store.setIsActivityConsolePresented(false);
    // A dock still waiting to be deleted could be found by name, so the lookup comes after this.
    deleteReplacedViews();
    EXPECT_EQ(dock(), nullptr);
    EXPECT_TRUE(first.isNull());

    // This time the activity console's flag alone brings the dock up; the first time it was the
    // bottom dock's.
    store.setIsActivityConsolePresented(true);
    ASSERT_NE(dock(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dock()->isVisible());
}

TEST_F(MainWindowFrame, HiddenSidebarStaysHiddenAcrossAVisitToTheLibrary) {
    WorkspaceStore store;
    const RepositoryItem kelvo = repositoryNamed("kelvo");
    store.setRepositories({kelvo});
    showWorkspaceOf(store, kelvo);
    MainWindow window(store);
    window.show();
    const auto sidebar = [&] { return window.findChild<QWidget*>("RepoSidebarView"); };
    EXPECT_EQ(window.splitView().columnVisibility(), MainSplitView::ColumnVisibility::all);

    window.splitView().toggleSidebar();
    EXPECT_FALSE(sidebar()->isVisible());
    // The visit to the library and back is the point here: showing the workspace again must not
    // bring the sidebar back.
    store.setScreenMode(AppScreenMode::repositoriesLibrary);
    showWorkspaceOf(store, kelvo);
    EXPECT_FALSE(sidebar()->isVisible());
    EXPECT_EQ(window.splitView().columnVisibility(), MainSplitView::ColumnVisibility::doubleColumn);

    // Shares the store with the first window, so a hidden sidebar has to be the state of one
    // window and not of the store.
    MainWindow another(store);
    another.show();
    EXPECT_TRUE(another.findChild<QWidget*>("RepoSidebarView")->isVisible()) << "a new window shows every column";

    window.splitView().toggleSidebar();
    EXPECT_TRUE(sidebar()->isVisible());
}

TEST_F(MainWindowFrame, ToastsSheetsAndDialogsReachTheLibraryScreenToo) {
    WorkspaceStore store;
    MainWindow window(store);
    window.show();
    // Searched for under the split view, not the whole window, to pin down where the overlay
    // lives.
    auto* overlay = window.splitView().findChild<ToastOverlayView*>();
    ASSERT_NE(overlay, nullptr) << "over the split view: the library, the workspace and the dock";

    store.showToast("Fetched all remotes", "arrow.down.circle");
    ASSERT_TRUE(overlay->shownToast());
    EXPECT_EQ(overlay->shownToast()->title, "Fetched all remotes");

    // The store has no repositories, so the library is still the screen beneath the sheet.
    store.setInspectedFilePath("README.md");
    ASSERT_TRUE(waitFor([&] {
        const auto* sheet = window.findChild<QDialog*>();
        return sheet && sheet->isVisible();
    })) << "a sheet over the library";
    // Rejecting is what Escape does to a dialog; the path in the store must be cleared with it, or
    // the store would still call for a sheet that is gone.
    window.findChild<QDialog*>()->reject();
    EXPECT_TRUE(waitFor([&] { return !store.inspectedFilePath(); })) << "closing it clears its property";
}

} // namespace

namespace {

// Escape and Return reach a sheet through the window that has the keyboard, as a user's keys do.
void pressInFocusWindow(Qt::Key key) {
    // The key goes to whichever window has the focus and not to the sheet directly, so a sheet
    // that lost the keyboard would not close and the test would notice.
    QWindow* focused = QGuiApplication::focusWindow();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
}

}  // namespace

TEST_F(MainWindowFrame, ASheetKeepsTheKeyboardAfterAClickOnTheWindowItBlocks) {
    WorkspaceStore store;
    MainWindow window(store);
    window.show();
    // The window has to be active before the sheet opens, so that the focus moves from one to the
    // other as it would for a user.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // One pass for each way of closing: Escape cancels, Return creates the branch. Each pass opens
    // a sheet of its own.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        store.setIsNewBranchSheetPresented(true);
        QDialog* sheet = window.findChild<QDialog*>("newBranchSheet");
        ASSERT_NE(sheet, nullptr);
        // The sheet must hold the focus first; otherwise the check after the click could not show
        // that it was taken back.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));

        // The click on the blocked window: the window manager activates it, Qt delivers it nothing.
        window.activateWindow();
        EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == sheet->windowHandle(); }))
            << "the sheet takes the keyboard back";
        // Return creates, which needs a whole name: the "feature/" the sheet opens with is still being typed.
        if (key == Qt::Key_Return) sheet->findChild<QLineEdit*>("branchNameField")->setText("feature/keys");
        pressInFocusWindow(key);
        EXPECT_TRUE(waitFor([&] { return !store.isNewBranchSheetPresented(); }))
            << QKeySequence(key).toString().toStdString() << " closes the sheet";
        // Clears away the closed sheet, so that the next pass finds the new one by name and not
        // the old.
        deleteReplacedViews();
    }
}
