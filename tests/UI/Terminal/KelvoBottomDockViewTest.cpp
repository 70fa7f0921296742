/*
 * Tests the bottom dock through its widgets and the store: which tab shows, when shells start and
 * end, how sessions are selected and closed, resizing, the cd button, tooltips and the font size.
 * A test shows the dock either inside the main split view, where the store's flags create and
 * remove it, or alone as the window's central widget. Shells are the scripted ones of
 * FakeShellEnvironment, so process IDs tell whether a session was kept, and files tell what was
 * typed. A dock hidden by the split view has to be deleted explicitly before its absence or the
 * end of its shells can be checked.
 */
#include "TerminalTestSupport.h"

#include "UI/ChromeTestSupport.h"

#include "UI/MainWindow/MainSplitView.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/TabStrip/StripButton.h"
#include "UI/Terminal/DockResizeHandle.h"
#include "UI/Terminal/KelvoBottomDockView.h"
#include "UI/Terminal/KelvoTerminalSession.h"
#include "UI/Terminal/TerminalHostView.h"
#include "UI/Terminal/TerminalSessionTab.h"
#include "UI/Terminal/TerminalView.h"
#include "UI/Support/SettingsNotifier.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

namespace {

class KelvoBottomDockViewTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        window.resize(1000, 700);
    }

    // Looks the dock up afresh on each call, since the split view creates and deletes it as the
    // flags change. The result is null while none exists.
    KelvoBottomDockView* dock() const { return window.findChild<KelvoBottomDockView*>(); }

    // The main window lets go of a hidden dock with deleteLater(), which a test's own event processing
    // does not carry out.
    static void deleteHiddenDock() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The dock as the main window shows it, from the store's flags.
    void showSplitView() {
        splitView = new MainSplitView(*store, &window);
        window.setCentralWidget(splitView);
        window.show();
    }

    // A dock of its own, shown on the Terminal tab.
    KelvoBottomDockView& showDock() {
        // Setting a new central widget replaces the one before, so a test may call this repeatedly
        // to get a dock in its initial state.
        auto* dock = new KelvoBottomDockView(*store, &window);
        window.setCentralWidget(dock);
        window.show();
        return *dock;
    }

    // Process IDs in the order of the sessions, or an empty list without a dock. Equal lists
    // before and after a step mean that no shell was replaced.
    std::vector<qint64> shellIDs() const {
        std::vector<qint64> ids;
        if (dock())
            for (const auto& session : dock()->sessions()) ids.push_back(session->processID());
        return ids;
    }

    // Sends press, move and release straight to the handle, so the new height is in place on
    // return. A negative dy moves the pointer up and makes the dock taller.
    static void drag(DockResizeHandle& handle, qreal dy) {
        const QPointF start(20, 3);
        const QPointF globalStart = handle.mapToGlobal(start);
        QMouseEvent press(QEvent::MouseButtonPress, start, globalStart, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&handle, &press);
        // The handle moves with the dock, so only the pointer's screen position counts.
        QMouseEvent move(QEvent::MouseMove, start, globalStart + QPointF(0, dy), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, start, globalStart + QPointF(0, dy), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&handle, &release);
    }

    // Declared before the window and therefore destroyed after it: docks and their sessions are
    // gone before the environment they run in is taken down.
    FakeShellEnvironment shell;
    QMainWindow window;
    MainSplitView* splitView = nullptr;
};

// Toggling the tab that is not in front brings it forward; toggling the one in front hides the
// dock. The terminal toggle therefore shows the dock in the third step and hides it in the fourth.
TEST_F(KelvoBottomDockViewTest, FollowsTheStoresToggles) {
    showSplitView();
    struct Step {
        void (WorkspaceStore::*toggle)();
        bool shown;
        BottomDockTab tab;
    };
    std::vector<qint64> shells;
    for (const Step& step : {Step{&WorkspaceStore::toggleEmbeddedTerminal, true, BottomDockTab::terminal},
                             Step{&WorkspaceStore::toggleBottomGitConsole, true, BottomDockTab::console},
                             Step{&WorkspaceStore::toggleEmbeddedTerminal, true, BottomDockTab::terminal},
                             Step{&WorkspaceStore::toggleEmbeddedTerminal, false, BottomDockTab::terminal}}) {
        (store.get()->*step.toggle)();
        // Needed before dock() is asked, because a hidden dock is still found as a child of the
        // window until its deferred deletion has run.
        deleteHiddenDock();
        ASSERT_EQ(dock() != nullptr, step.shown);
        // There are no widgets left to look at after the hiding step.
        if (!step.shown) break;
        const auto* content = dock()->findChild<QStackedWidget*>("dockContent");
        EXPECT_EQ(content->currentWidget()->objectName(),
                  step.tab == BottomDockTab::terminal ? "terminalHost" : "GitActivityConsoleView");
        EXPECT_EQ(dock()->findChild<SegmentedControl*>("dockTabPicker")->currentIndex(),
                  step.tab == BottomDockTab::terminal ? 0 : 1);
        // One session from the first showing on, kept while the console is in front.
        if (shells.empty()) shells = shellIDs();
        EXPECT_EQ(shellIDs(), shells);
    }
    // One shell served all the steps, and it must end together with the dock.
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_TRUE(waitFor([&] { return FakeShellEnvironment::isGone(shells[0]); }));
}

TEST_F(KelvoBottomDockViewTest, HideClearsBothFlagsAndShowingAgainStartsFresh) {
    showSplitView();
    store->setIsBottomDockPresented(true);
    QApplication::processEvents();
    // Moves the height away from the default and, with the second session below, gives the dock a
    // state that would be noticed if it survived the hiding.
    drag(*dock()->findChild<DockResizeHandle*>(), -100);
    dock()->spawnNewSession(QDir::homePath());
    // Taken now, because the sessions can no longer be asked once the dock is deleted.
    const std::vector<qint64> shells = shellIDs();
    ASSERT_EQ(shells.size(), 2u);

    // Sets the second flag as well, so that the hide button has both to clear.
    store->setIsActivityConsolePresented(true);
    QTest::mouseClick(dock()->findChild<StripButton*>("hideDockButton"), Qt::LeftButton);
    EXPECT_FALSE(store->isBottomDockPresented());
    EXPECT_FALSE(store->isActivityConsolePresented());
    deleteHiddenDock();
    ASSERT_EQ(dock(), nullptr);
    for (const qint64 shellID : shells)
        EXPECT_TRUE(waitFor([&] { return FakeShellEnvironment::isGone(shellID); }));

    store->setIsBottomDockPresented(true);
    QApplication::processEvents();
    // A dock shown again is a new one: the drag of 100 pixels and the second session are both
    // forgotten.
    EXPECT_EQ(dock()->dockHeight(), KelvoBottomDockView::defaultHeight);
    EXPECT_EQ(dock()->sessions().size(), 1u);
}

TEST_F(KelvoBottomDockViewTest, StartsTheFirstSessionOnlyWhenTheTerminalTabShows) {
    // Chosen before the dock is built, so the dock opens on the console and has no reason to start
    // a shell.
    store->setActiveBottomDockTab(BottomDockTab::console);
    auto& dock = showDock();
    EXPECT_TRUE(dock.sessions().empty());
    store->setActiveBottomDockTab(BottomDockTab::terminal);
    ASSERT_EQ(dock.sessions().size(), 1u);
    // Going to the console and back must find the existing session and not start another.
    store->setActiveBottomDockTab(BottomDockTab::console);
    store->setActiveBottomDockTab(BottomDockTab::terminal);
    ASSERT_EQ(dock.sessions().size(), 1u);

    // Without an active repository it opens in the home folder and offers no cd.
    const KelvoTerminalSession& session = *dock.sessions().front();
    EXPECT_EQ(session.currentDirectory(), QDir::homePath());
    // The title is the last part of the folder's path: "/home/me" gives "me".
    EXPECT_EQ(session.title(), QFileInfo(QDir::homePath()).fileName());
    EXPECT_TRUE(session.isRunning());
    EXPECT_FALSE(dock.findChild<CompactButton*>("cdButton")->isVisible());
    EXPECT_EQ(dock.findChild<TerminalHostView*>()->mountedTerminal(), session.terminalView());
}

TEST_F(KelvoBottomDockViewTest, ClosingTheActiveSessionSelectsTheNewestOne) {
    auto& dock = showDock();
    // Collects the tabs anew on each call, as spawning and closing sessions changes which of them
    // exist.
    auto tabs = [&dock] { return dock.findChildren<TerminalSessionTab*>(); };
    ASSERT_EQ(dock.sessions().size(), 1u);
    // The last remaining session cannot be closed from its tab, so the button is hidden while
    // there is just one.
    EXPECT_TRUE(tabs().front()->findChild<StripButton*>("closeSessionButton")->isHidden());

    const QUuid a = dock.sessions()[0]->id();
    const QUuid b = dock.spawnNewSession(QDir::homePath()).id();
    const QUuid c = dock.spawnNewSession(QDir::homePath()).id();
    EXPECT_EQ(dock.activeSession()->id(), c);
    for (auto* tab : tabs()) EXPECT_FALSE(tab->findChild<StripButton*>("closeSessionButton")->isHidden());

    // With a, b and c open and b active, closing b leaves a and c; c was opened last and takes
    // over.
    dock.selectSession(b);
    dock.closeSession(b);
    EXPECT_EQ(dock.activeSession()->id(), c);
    // Here the closed session is not the active one, so the selection stays on a.
    dock.selectSession(a);
    dock.closeSession(c);
    EXPECT_EQ(dock.activeSession()->id(), a);
    ASSERT_EQ(dock.sessions().size(), 1u);
    ASSERT_EQ(tabs().size(), 1);
    EXPECT_TRUE(tabs().front()->findChild<StripButton*>("closeSessionButton")->isHidden());
    EXPECT_TRUE(tabs().front()->isActive());
    // The host must show the terminal of the remaining session, not the one of a session just
    // closed.
    EXPECT_EQ(dock.findChild<TerminalHostView*>()->mountedTerminal(), dock.activeSession()->terminalView());
}

TEST_F(KelvoBottomDockViewTest, TheCloseButtonOfATabClosesItsSession) {
    auto& dock = showDock();
    dock.spawnNewSession(QDir::homePath());
    // Read before the click, as the session that knows the ID goes away with its tab.
    const qint64 firstShell = dock.sessions()[0]->processID();
    auto* tab = dock.findChildren<TerminalSessionTab*>().front();
    QTest::mouseClick(tab->findChild<StripButton*>("closeSessionButton"), Qt::LeftButton);
    // Waits instead of checking at once, so the test also holds if the session is closed after the
    // click has returned.
    EXPECT_TRUE(waitFor([&] { return dock.sessions().size() == 1; }));
    EXPECT_TRUE(waitFor([&] { return FakeShellEnvironment::isGone(firstShell); }));
}

TEST_F(KelvoBottomDockViewTest, DraggingTheHandleResizesWithinItsLimits) {
    struct Case {
        qreal dy;
        int height;
    };
    constexpr int start = KelvoBottomDockView::defaultHeight;
    // Large drags stop at 540 and 140. Moving up by 60 adds 60 and moving down by 30 takes 30
    // away, while a move of 9 ends at the default height.
    for (const Case& c : {Case{-500, 540}, Case{500, 140}, Case{-60, start + 60}, Case{-9, start}, Case{30, start - 30}}) {
        auto& fresh = showDock();  // each drag from the default height
        drag(*fresh.findChild<DockResizeHandle*>(), c.dy);
        // Compares the height the dock reports and the height the widget really has, which a
        // layout could make differ.
        EXPECT_EQ(fresh.dockHeight(), c.height) << c.dy;
        EXPECT_EQ(fresh.height(), c.height) << c.dy;
    }
}

TEST_F(KelvoBottomDockViewTest, OffersCdIntoTheActiveRepositoryUntilTheShellIsThere) {
    QTemporaryDir first, second;
    const RepositoryItem one = addRepository({.name = "one", .localPath = first.path()});
    // The ampersand is deliberate: Qt reads a single one in a button's text as a shortcut marker,
    // so the label must double it and show "cd two && co".
    const RepositoryItem two = addRepository({.name = "two & co", .localPath = second.path()});
    store->setActiveRepositoryID(one.id);
    auto& dock = showDock();
    auto* cd = dock.findChild<CompactButton*>("cdButton");
    ASSERT_EQ(dock.sessions().size(), 1u);
    KelvoTerminalSession& session = *dock.sessions().front();
    EXPECT_EQ(session.currentDirectory(), first.path());
    // The session opened in the active repository, so there is nowhere to go and no button.
    EXPECT_FALSE(cd->isVisible());
    // Once the report exists the shell's terminal is in raw mode. Typed earlier, the final "\r"
    // could arrive as "\n" and the last comparison would fail.
    shell.fileOnceWritten("report");

    store->setActiveRepositoryID(two.id);
    ASSERT_TRUE(cd->isVisible());
    EXPECT_EQ(cd->text(), "cd two && co");
    EXPECT_TRUE(cd->toolTip().contains(second.path()));
    QTest::mouseClick(cd, Qt::LeftButton);
    // The session takes on the new folder right away, which hides the button, while the typed
    // command reaches the shell later and has to be waited for.
    EXPECT_EQ(session.currentDirectory(), second.path());
    EXPECT_FALSE(cd->isVisible());
    EXPECT_TRUE(waitFor([&] { return shell.typed().startsWith("cd '" + second.path().toUtf8() + "'\r"); }));
}

// Actions with a shortcut name it in brackets; the external terminal and the new tab have none to
// name.
TEST_F(KelvoBottomDockViewTest, TooltipsNameTheirShortcutsTheLinuxWay) {
    auto& dock = showDock();
    EXPECT_EQ(dock.findChild<StripButton*>("hideDockButton")->toolTip(), "Hide Bottom Panel (Ctrl+`)");
    EXPECT_EQ(dock.findChild<StripButton*>("clearTerminalButton")->toolTip(), "Clear Terminal (Ctrl+L)");
    EXPECT_EQ(dock.findChild<StripButton*>("externalTerminalButton")->toolTip(), "Open in External Terminal");
    EXPECT_EQ(dock.findChild<StripButton*>("newSessionButton")->toolTip(), "New Terminal Tab");
}

TEST_F(KelvoBottomDockViewTest, EveryOpenSessionFollowsANewFontSizeAtOnce) {
    auto& dock = showDock();
    dock.spawnNewSession(QDir::homePath());
    ASSERT_EQ(dock.sessions().size(), 2u);
    // Written through the notifier so that open docks hear of the change. The sizes are checked
    // without processing events in between, which makes "at once" part of the test.
    SettingsNotifier::write(KelvoBottomDockView::fontSizeKey, 16.0);
    for (const auto& session : dock.sessions())
        EXPECT_EQ(session->terminalView()->terminalFont().pixelSize(), 16) << "also the session not shown";
    // Settings outlast the dock, so the size is taken out again.
    QSettings().remove(KelvoBottomDockView::fontSizeKey);
}

}  // namespace
