/*
 * Assembles the main window around the split view and keeps its title and subtitle current. The
 * split view is created first because the chrome depends on it: the toolbar reads its subtitle and
 * the toast overlay is its child. When it reports changed titles, the window and the toolbar each
 * ask it for the new text.
 */
#include "UI/MainWindow/MainWindow.h"

#include "UI/DesignSystem/ScreenFit.h"
#include "UI/Dialogs/ConfirmationDialogController.h"
#include "UI/MainWindow/MainSplitView.h"
#include "UI/MainWindow/SheetFocusKeeper.h"
#include "UI/SheetRouting/SheetRouter.h"
#include "UI/TabStrip/RepositoryTabStrip.h"
#include "UI/Toast/ToastOverlayView.h"
#include "UI/Toolbar/MainToolbar.h"

#include <QLayout>

MainWindow::MainWindow(WorkspaceStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_splitView(new MainSplitView(store, this)) {
    setObjectName("mainWindow");
    setCentralWidget(m_splitView);
    ScreenFit::sizeRange(*this, minimumWindowSize, defaultSize);
    connect(m_splitView, &MainSplitView::titlesChanged, this,
            [this] { setWindowTitle(m_splitView->windowTitleText()); });
    // The connection covers only later changes, so the first title is set directly.
    setWindowTitle(m_splitView->windowTitleText());
    attachChrome();
}

void MainWindow::bringToFront() {
    // Clears the minimised flag alone, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::attachChrome() {
    auto* toolbar = new MainToolbar(m_store, this);
    addToolBar(toolbar);
    const auto showSubtitle = [this, toolbar] { toolbar->setSubtitle(m_splitView->windowSubtitleText()); };
    // With the toolbar as context, the connection ends when the toolbar does, and the lambda
    // cannot use a dead pointer.
    connect(m_splitView, &MainSplitView::titlesChanged, toolbar, showSubtitle);
    showSubtitle();

    // The tab strip sits on a row of its own under the toolbar, fixed in place like the toolbar.
    addToolBarBreak();
    auto* tabRow = new QToolBar(this);
    tabRow->setObjectName(QStringLiteral("tabStripRow"));
    tabRow->setMovable(false);
    tabRow->setFloatable(false);
    // Without its toggle action, the row is not offered in the main window's menu for hiding
    // toolbars.
    tabRow->toggleViewAction()->setVisible(false);
    tabRow->setContextMenuPolicy(Qt::PreventContextMenu);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->layout()->setContentsMargins(0, 0, 0, 0);
    tabRow->addWidget(new RepositoryTabStrip(m_store, tabRow));
    addToolBar(tabRow);

    // Over the split view's whole content, so a toast lies over the library, the workspace and the dock.
    new ToastOverlayView(m_store, m_splitView);
    // The window owns these helpers as their parent, so no member keeps them.
    new SheetRouter(m_store, this);
    new SheetFocusKeeper(*this);
    new ConfirmationDialogController(m_store, this);
}
