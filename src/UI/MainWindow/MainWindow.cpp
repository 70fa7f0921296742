#include "UI/MainWindow/MainWindow.h"

#include "UI/MainWindow/MainSplitView.h"

MainWindow::MainWindow(WorkspaceStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_splitView(new MainSplitView(store, this)) {
    setObjectName("mainWindow");
    setCentralWidget(m_splitView);
    setMinimumSize(minimumWindowSize);
    resize(defaultSize);
    connect(m_splitView, &MainSplitView::titlesChanged, this,
            [this] { setWindowTitle(m_splitView->windowTitleText()); });
    setWindowTitle(m_splitView->windowTitleText());
    attachChrome();
}

void MainWindow::bringToFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::attachChrome() {
    // In the order the window stacks them:
    //   the toolbar:        addToolBar(new MainToolbar(m_store, this)), showing splitView().windowSubtitleText()
    //   the tab strip:      addToolBarBreak(); a toolbar row holding new RepositoryTabStrip(m_store, this)
    //   the toast overlay:  new ToastOverlayView(m_store, m_splitView)   (over the library, workspace and dock)
    //   the sheets:         new SheetRouter(m_store, this)
    //   the dialogs:        new ConfirmationDialogController(m_store, this)
    //   the menus:          ApplicationMenus::install(*this, m_store, ...)
}
