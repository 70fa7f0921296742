#include "UI/MainWindow/MainWindow.h"

#include "UI/Dialogs/ConfirmationDialogController.h"
#include "UI/MainWindow/MainSplitView.h"
#include "UI/SheetRouting/SheetRouter.h"
#include "UI/Toast/ToastOverlayView.h"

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
    // Not built yet, and attached here first when they are: the toolbar,
    //     addToolBar(new MainToolbar(m_store, this)), whose label "windowSubtitle" shows
    //     splitView().windowSubtitleText() on every splitView().titlesChanged();
    // and under it the tab strip,
    //     addToolBarBreak(), then a toolbar row holding new RepositoryTabStrip(m_store, this).

    // Over the split view's whole content, so a toast lies over the library, the workspace and the dock.
    new ToastOverlayView(m_store, m_splitView);
    new SheetRouter(m_store, this);
    new ConfirmationDialogController(m_store, this);
}
