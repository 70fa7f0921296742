/*
 * Describes menu items as small records, turns each into a QAction and puts the finished bar into
 * the window. File and Repository are plain tables handed to addMenu(), while View and Help add
 * some items one at a time because they need the returned action to keep its check mark or enabled
 * state current. The handlers hold references to the store, and some to the window, so both must
 * outlive the actions. Optional services arrive as std::function values, and whether one is empty
 * decides if its item can be used.
 */
#include "UI/Menus/ApplicationMenus.h"

#include "Core/Platform/KelvoUpdaterController.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/About/AboutWindow.h"  // the controller's header needs the window's full type
#include "UI/About/KelvoAboutWindowController.h"
#include "UI/Support/InitNewRepositoryPanel.h"
#include "UI/Support/MenuText.h"
#include "UI/Support/OpenLocalRepositoryPanel.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>

namespace {

// One menu item. An item without an action (its store operation or service is not in this build) is
// shown disabled. An item without a title is a separator.
struct MenuItem {
    QString title;
    // Left as `{}` in the tables for an item that has no shortcut.
    QKeySequence shortcut;
    std::function<void()> action;
};

// The empty title is what marks it: addItem() tests the title first and never looks at the other
// two fields.
const MenuItem separator{};

// Returns the new action, which the menu owns, so that a caller can go on to make it checkable or
// tie its enabled state to a signal. Item titles pass through menuText(), whereas the titles of
// the menus themselves go straight to the menu bar, where `&` marks the mnemonic letter.
QAction* addItem(QMenu& menu, const MenuItem& item) {
    if (item.title.isEmpty()) return menu.addSeparator();
    QAction* action = menu.addAction(menuText(item.title));
    action->setShortcut(item.shortcut);
    // Qt does not trigger a disabled action through its shortcut either, so an item without a
    // handler still shows its keys but does nothing when they are pressed.
    action->setEnabled(static_cast<bool>(item.action));
    // The handler is copied into the lambda because `item` usually refers to a temporary that is
    // gone once the menu is built. With the action as context object, the connection ends when the
    // action is destroyed.
    if (item.action) QObject::connect(action, &QAction::triggered, action, [run = item.action] { run(); });
    return action;
}

// Keeps the items in list order and discards the returned actions, so it suits menus whose items
// need no later change.
void addMenu(QMenuBar& bar, const QString& title, const QList<MenuItem>& items) {
    QMenu* menu = bar.addMenu(title);
    for (const MenuItem& item : items) addItem(*menu, item);
}

// `Qt::CTRL | Qt::Key_O` yields a QKeyCombination; this wraps it as the single-chord sequence that
// MenuItem stores.
QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

// Items 2 to 5 of the Repository menu: the workspace (leaving the library when it is shown) at a
// sidebar destination.
std::function<void()> showWorkspaceAt(WorkspaceStore& store, RepoSidebarDestination destination) {
    // The destination is captured by value because callers pass a temporary, while the store is
    // captured by reference and read when the item is chosen. Ctrl+2 in the library first switches
    // the mode to the workspace and then selects the full history; in the workspace only the
    // selection is set.
    return [&store, destination] {
        if (store.screenMode() == AppScreenMode::repositoriesLibrary) {
            store.setScreenMode(AppScreenMode::repositoryWorkspace);
        }
        // Set after the mode and in either case, so the item also works when the workspace is
        // already showing.
        store.setSidebarSelection(destination);
    };
}

// `services.showSettings` goes into the table unwrapped, so an empty function reaches addItem() as
// it is and disables the Settings item. The other items carry handlers of their own and are always
// enabled.
void installFileMenu(QMainWindow& window, QMenuBar& bar, WorkspaceStore& store,
                     const ApplicationMenuServices& services) {
    addMenu(bar, QObject::tr("&File"),
            {
                {QObject::tr("Open Local Repository…"), keys(Qt::CTRL | Qt::Key_O),
                 [&window, &store] { presentOpenLocalRepositoryPanel(window, store, std::nullopt); }},
                {QObject::tr("Scan Folder for Repositories…"), keys(Qt::CTRL | Qt::ALT | Qt::Key_O),
                 [&store] { store.setIsScanRepositoriesSheetPresented(true); }},
                {QObject::tr("Clone Repository…"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                 [&store] { store.setIsCloneSheetPresented(true); }},
                {QObject::tr("Initialize New Repository…"), {},
                 [&window, &store] { presentInitNewRepositoryPanel(window, store, std::nullopt); }},
                {QObject::tr("Create Repository on GitHub…"), {},
                 [&store] { store.setIsCreateGitHubRepoSheetPresented(true); }},
                separator,
                {QObject::tr("Quick Open / Command Palette…"), keys(Qt::CTRL | Qt::Key_K),
                 [&store] { store.setIsCommandPalettePresented(true); }},
                {QObject::tr("New Folder…"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                 [&store] { store.setIsNewFolderSheetPresented(true); }},
                separator,
                {QObject::tr("Settings…"), keys(Qt::CTRL | Qt::Key_Comma), services.showSettings},
                separator,
                // Closing every window (rather than leaving the event loop) lets each window save on its way out.
                {QObject::tr("Quit"), keys(Qt::CTRL | Qt::Key_Q), [] { QApplication::closeAllWindows(); }},
            });
}

// The one item needs its action after creation, for the check mark, so the menu is filled through
// addItem() rather than addMenu().
void installViewMenu(QMenuBar& bar, const ApplicationMenuServices& services) {
    QMenu* menu = bar.addMenu(QObject::tr("&View"));
    // Toggling reads the current state and sets its opposite, so one function without the other is
    // not enough and the item is disabled.
    const bool wired = services.isSidebarVisible && services.setSidebarVisible;
    // The handler asks the service for the state instead of using the action's own check mark,
    // which can be out of date when F9 is pressed without opening the menu. If isSidebarVisible()
    // returns true, setSidebarVisible(false) is called, whatever the mark says.
    QAction* sidebar = addItem(*menu, {QObject::tr("Show Sidebar"), QKeySequence(Qt::Key_F9),
                                       wired ? [services] {
                                           services.setSidebarVisible(!services.isSidebarVisible());
                                       } : std::function<void()>()});
    sidebar->setCheckable(true);
    // Calling an empty std::function throws, so the state is neither read here nor on aboutToShow
    // unless both functions exist; the item then stays unchecked and disabled.
    if (!wired) return;
    // The sidebar also hides and shows by other means (dragging the split); the check mark is read afresh.
    sidebar->setChecked(services.isSidebarVisible());
    // Runs just before the menu appears, so the mark is right whenever it can be seen. The
    // function is copied because `services` is a reference that need not outlive this call.
    QObject::connect(menu, &QMenu::aboutToShow, sidebar,
                     [sidebar, isVisible = services.isSidebarVisible] { sidebar->setChecked(isVisible()); });
}

// Every item here has a handler, so none is disabled by addItem(); whether an operation makes
// sense at the moment is left to the store. The names given to performRemoteAction() are fixed
// literals outside tr(), so a translated menu still passes the same "Fetch", "Pull" and "Push".
void installRepositoryMenu(QMenuBar& bar, WorkspaceStore& store) {
    addMenu(
        bar, QObject::tr("&Repository"),
        {
            {QObject::tr("Repositories Library"), keys(Qt::CTRL | Qt::Key_0),
             [&store] { store.setScreenMode(AppScreenMode::repositoriesLibrary); }},
            {QObject::tr("Working Copy"), keys(Qt::CTRL | Qt::Key_1),
             showWorkspaceAt(store, RepoSidebarDestination::workingCopy())},
            {QObject::tr("Commit History"), keys(Qt::CTRL | Qt::Key_2),
             showWorkspaceAt(store, RepoSidebarDestination::historyAll())},
            {QObject::tr("Stashes"), keys(Qt::CTRL | Qt::Key_3),
             showWorkspaceAt(store, RepoSidebarDestination::stashes())},
            {QObject::tr("Pull Requests"), keys(Qt::CTRL | Qt::Key_4),
             showWorkspaceAt(store, RepoSidebarDestination::pullRequests())},
            separator,
            {QObject::tr("Refresh Status"), keys(Qt::CTRL | Qt::Key_R),
             [&store] { store.refreshActiveRepository(/*silent*/ false); }},
            {QObject::tr("Generate AI Commit Message"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_G),
             [&store] { store.generateAICommitMessage(); }},
            {QObject::tr("Pre-Commit AI Code Review…"), {}, [&store] { store.runPreCommitAIReview(); }},
            {QObject::tr("Explain Working Copy Diff with AI…"), {}, [&store] { store.explainWorkingCopyDiff(); }},
            separator,
            {QObject::tr("Git Worktrees…"), {}, [&store] { store.openWorktreesManager(); }},
            {QObject::tr("Visual Git Bisect…"), {}, [&store] { store.setIsBisectSheetPresented(true); }},
            {QObject::tr("Git LFS Manager…"), {}, [&store] { store.openLFSManager(); }},
            {QObject::tr("Compare Branches / Commits…"), {},
             [&store] { store.openCompareSheet(std::nullopt, std::nullopt); }},
            {QObject::tr("Stacked Branches & Restack…"), {}, [&store] { store.openStackedBranchesSheet(); }},
            {QObject::tr("Submodules Manager…"), {}, [&store] { store.openSubmodulesManager(); }},
            {QObject::tr("Patches & Export Archive…"), {}, [&store] { store.openPatchArchiveSheet(std::nullopt); }},
            {QObject::tr("Git Hooks Manager…"), {}, [&store] { store.openHooksManager(); }},
            {QObject::tr("Repository Analytics…"), {}, [&store] { store.openRepositoryAnalytics(); }},
            {QObject::tr("CI Pipelines & Live Logs…"), {},
             [&store] { store.openCIInspector(std::nullopt, std::nullopt); }},
            {QObject::tr("Git Profiles & SSH Keys…"), {},
             [&store] { store.setIsIdentityProfilesSheetPresented(true); }},
            separator,
            {QObject::tr("Smart Undo Last Git Action"), keys(Qt::CTRL | Qt::ALT | Qt::Key_Z),
             [&store] { store.performSmartUndo(); }},
            {QObject::tr("Smart Undo History…"), {}, [&store] { store.setIsUndoHistorySheetPresented(true); }},
            {QObject::tr("Git Reflog & Recovery…"), {}, [&store] { store.openReflogInspector(); }},
            {QObject::tr("Toggle Built-in Terminal"), keys(Qt::CTRL | Qt::Key_QuoteLeft),
             [&store] { store.toggleEmbeddedTerminal(); }},
            {QObject::tr("Toggle Git Activity Console"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Y),
             [&store] { store.toggleBottomGitConsole(); }},
            {QObject::tr("Open Repository in Preferred Editor"), {},
             [&store] { store.openActiveRepoInPreferredEditor(); }},
            separator,
            {QObject::tr("Fetch"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
             [&store] { store.performRemoteAction(QStringLiteral("Fetch")); }},
            {QObject::tr("Pull"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
             [&store] { store.performRemoteAction(QStringLiteral("Pull")); }},
            {QObject::tr("Pull with Options…"), {}, [&store] { store.setIsPullSheetPresented(true); }},
            {QObject::tr("Push"), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
             [&store] { store.performRemoteAction(QStringLiteral("Push")); }},
            {QObject::tr("Push with Options…"), {}, [&store] { store.setIsPushSheetPresented(true); }},
            {QObject::tr("Manage Remotes…"), {}, [&store] { store.setIsRemotesSheetPresented(true); }},
            separator,
            {QObject::tr("New Branch…"), keys(Qt::CTRL | Qt::Key_B),
             [&store] { store.setIsNewBranchSheetPresented(true); }},
            {QObject::tr("Save Stash…"), keys(Qt::CTRL | Qt::ALT | Qt::Key_S),
             [&store] { store.setIsNewStashSheetPresented(true); }},
            separator,
            {QObject::tr("Stage All Changes"), keys(Qt::CTRL | Qt::ALT | Qt::Key_A),
             [&store] { store.stageAllFiles(); }},
            {QObject::tr("Unstage All Changes"), {}, [&store] { store.unstageAllFiles(); }},
        });
}

// The update item is the only one whose enabled state follows a signal. The updater is held by
// pointer and must outlive the menu's actions.
void installHelpMenu(QMenuBar& bar, WorkspaceStore& store, const ApplicationMenuServices& services) {
    // Stays empty when there is no installer, which makes addItem() disable the item; wrapping the
    // call unconditionally would leave it enabled and throw when chosen.
    std::function<void()> installTool;
    if (services.installCommandLineTool) {
        installTool = [&store, install = services.installCommandLineTool] {
            const CommandLineToolInstallation result = install();
            // The installer's own message is shown in both cases; only the icon and the error flag
            // depend on the outcome. With `succeeded` false, the toast gets the warning triangle
            // and isError true.
            store.showToast(result.message,
                            result.succeeded ? QStringLiteral("terminal.fill")
                                             : QStringLiteral("exclamationmark.triangle.fill"),
                            /*isError*/ !result.succeeded);
        };
    }

    // Building the menu creates the shared update wrapper when it does not exist yet.
    KelvoUpdaterController& updater = services.updater ? *services.updater : KelvoUpdaterController::shared();

    QMenu* menu = bar.addMenu(QObject::tr("&Help"));
    addItem(*menu, {QObject::tr("About KelvoGit"), {}, [] { KelvoAboutWindowController::shared().show(); }});
    QAction* checkForUpdates =
        addItem(*menu, {QObject::tr("Check for Updates…"), {}, [updater = &updater] { updater->checkForUpdates(); }});
    addItem(*menu, separator);
    addItem(*menu, {QObject::tr("Install Command Line Tool (“kelvogit”)…"), {}, installTool});

    // Greyed exactly while the wrapper cannot start a check.
    checkForUpdates->setEnabled(updater.canCheckForUpdates());
    // The signal reports later changes only, so the starting state is set by hand first, replacing
    // the enabled state addItem() gave the item for having a handler.
    QObject::connect(&updater, &KelvoUpdaterController::canCheckForUpdatesChanged, checkForUpdates,
                     &QAction::setEnabled);
}

}  // namespace

namespace ApplicationMenus {

// The order of the four calls is the order of the menus in the bar.
void install(QMainWindow& window, WorkspaceStore& store, ApplicationMenuServices services) {
    auto* bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("applicationMenuBar"));
    installFileMenu(window, *bar, store, services);
    installViewMenu(*bar, services);
    installRepositoryMenu(*bar, store);
    installHelpMenu(*bar, store, services);
    // The window takes ownership of the bar and deletes a menu bar set earlier, so pointers to the
    // actions of an older bar must not be kept across a second install.
    window.setMenuBar(bar);
}

}  // namespace ApplicationMenus
