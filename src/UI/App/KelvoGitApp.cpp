/*
 * Builds the store and both windows on first request and hands back the same instances afterwards.
 * A launch enters through openLaunchArguments, which asks for the main window; making that window
 * makes the store too, and then gives the store a file chooser and a folder confirmer built on the
 * window. The Settings window is made later, when the menu or another caller asks for it, and
 * shares the store.
 */
#include "UI/App/KelvoGitApp.h"

#include "Core/State/WorkspaceStore.h"
#include "Core/Tools/KelvoCLIToolInstaller.h"
#include "UI/App/InitialVisibleFrameConfigurator.h"
#include "UI/App/SettingsWindow.h"
#include "UI/MainWindow/MainSplitView.h"
#include "UI/MainWindow/MainWindow.h"
#include "UI/Menus/ApplicationMenus.h"
#include "UI/Support/FolderAdditionDialogConfirmer.h"
#include "UI/Support/SaveFileDialogChooser.h"

#include <QCoreApplication>

KelvoGitApp::KelvoGitApp(QObject* parent) : QObject(parent) {}

KelvoGitApp::~KelvoGitApp() = default;

WorkspaceStore& KelvoGitApp::store() {
    if (!m_store) {
        m_store = std::make_unique<WorkspaceStore>();
        // Connected in the branch that runs once, so later calls add no second shutdown. The store
        // is the receiver, so the connection ends with it.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_store.get(),
                &WorkspaceStore::shutdownCleanly);
    }
    return *m_store;
}

MainWindow& KelvoGitApp::mainWindow() {
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<MainWindow>(store());
        store().setSaveFileChooser(std::make_shared<SaveFileDialogChooser>(*m_mainWindow));
        store().setFolderAdditionConfirmer(std::make_shared<FolderAdditionDialogConfirmer>(*m_mainWindow));
        // Has to be in place before the window is first shown, because it acts on that first show
        // event. The window owns it as its QObject parent.
        new InitialVisibleFrameConfigurator(*m_mainWindow);
        installMenus(*m_mainWindow);
    }
    return *m_mainWindow;
}

void KelvoGitApp::installMenus(MainWindow& window) {
    using Columns = MainSplitView::ColumnVisibility;
    MainSplitView& splitView = window.splitView();
    // The callbacks hold the split view by reference and this object by pointer, so they must not
    // run after either is gone.
    ApplicationMenus::install(
        window, store(),
        ApplicationMenuServices{
            .showSettings = [this] { showSettingsWindow(); },
            .isSidebarVisible = [&splitView] { return splitView.columnVisibility() == Columns::all; },
            .setSidebarVisible =
                [&splitView](bool visible) {
                    // Hiding the sidebar leaves the other two columns; any visibility other than
                    // all reads back as hidden.
                    splitView.setColumnVisibility(visible ? Columns::all : Columns::doubleColumn);
                },
            .installCommandLineTool =
                [] {
                    const auto result = KelvoCLIToolInstaller::install();
                    return CommandLineToolInstallation{
                        .succeeded = result.success, .installedPath = result.path, .message = result.message};
                },
        });
}

SettingsWindow& KelvoGitApp::settingsWindow() {
    if (!m_settingsWindow) m_settingsWindow = std::make_unique<SettingsWindow>(store());
    return *m_settingsWindow;
}

void KelvoGitApp::showSettingsWindow() {
    SettingsWindow& window = settingsWindow();
    // Over the main window, where the person is looking, rather than wherever the window system puts a
    // window of its own.
    if (!window.isVisible() && m_mainWindow && m_mainWindow->isVisible()) {
        // The size must be settled before it is centred. A window of 401 by 301 centred on (800,
        // 500) gets its top left corner at (600, 350).
        window.adjustSize();
        QRect frame(QPoint(), window.size());
        frame.moveCenter(m_mainWindow->frameGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void KelvoGitApp::openLaunchArguments(const QStringList& arguments) {
    // The window comes first, so the store already has its chooser and confirmer when it handles a
    // link.
    mainWindow().bringToFront();
    for (const QUrl& url : urlsInArguments(arguments)) store().handleIncomingURL(url);
}

QList<QUrl> KelvoGitApp::urlsInArguments(const QStringList& arguments) {
    QList<QUrl> urls;
    for (const QString& argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        // Validity alone is not enough: "/tmp/repo" parses as a valid relative URL and is dropped
        // only because it has no scheme.
        if (url.isValid() && !url.scheme().isEmpty()) urls.append(url);
    }
    return urls;
}
