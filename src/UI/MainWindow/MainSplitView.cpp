/*
 * Switches the window's content between library and workspace and moves the dock in and out, both
 * driven by store signals. The screen and dock slots read the store afresh on each call, so they
 * can run at any time and do nothing new when the state already fits. One test decides which
 * screen is up, and the title and subtitle use the same test, so they agree with it. The column
 * visibility is held here and applied to the sidebar whenever one exists.
 */
#include "UI/MainWindow/MainSplitView.h"

#include "Core/Models/CountedNoun.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/Spring.h"
#include "UI/DesignSystem/SpringReveal.h"
#include "UI/MainWindow/CentrePaneView.h"
#include "UI/MainWindow/DetailPaneView.h"
#include "UI/MainWindow/SidebarSelectionLoader.h"
#include "UI/MainWindow/SlotViews.h"
#include "UI/Repositories/RepositoryChangeText.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

MainSplitView::MainSplitView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_layout(new QVBoxLayout(this)),
      m_screens(new QStackedWidget(this)),
      m_dock(new SpringReveal(Springs::panel, SpringReveal::HeightChanges::immediate, this)) {
    setObjectName("mainSplitView");
    m_screens->setObjectName("screens");
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The screen takes all the height the dock leaves it.
    m_layout->addWidget(m_screens, 1);
    m_dock->setObjectName("bottomDockReveal");
    m_layout->addWidget(m_dock);
    // The content is dropped only at this signal, so the dock still has its view inside while it
    // goes out.
    connect(m_dock, &SpringReveal::concealed, this, [this] { m_dock->setContent(nullptr); });

    for (const auto signal : {&WorkspaceStore::screenModeChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::repositoriesChanged}) {
        connect(&m_store, signal, this, &MainSplitView::followScreen);
    }
    for (const auto signal : {&WorkspaceStore::isBottomDockPresentedChanged,
                              &WorkspaceStore::isActivityConsolePresentedChanged}) {
        connect(&m_store, signal, this, &MainSplitView::followDock);
    }
    // Qt runs connections in the order they were made. For the signals shared with followScreen(),
    // the screen has therefore switched before titlesChanged goes out.
    for (const auto signal : {&WorkspaceStore::screenModeChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::repositoriesChanged, &WorkspaceStore::logicalFoldersChanged,
                              &WorkspaceStore::missingRepositoryIDsChanged}) {
        connect(&m_store, signal, this, &MainSplitView::titlesChanged);
    }
    followScreen();
    followDock();
    // Only later changes of the destination load anything; the one shown now was loaded with the repository.
    new SidebarSelectionLoader(m_store, this);
}

// Once this is true, the title functions dereference activeRepository() without a check of their
// own, so both conditions must stay.
bool MainSplitView::isShowingWorkspace() const {
    return m_store.screenMode() == AppScreenMode::repositoryWorkspace && m_store.activeRepository().has_value();
}

QString MainSplitView::windowTitleText() const {
    if (!isShowingWorkspace()) return QStringLiteral("Repositories");
    return m_store.activeRepository()->name;
}

QString MainSplitView::windowSubtitleText() const {
    if (!isShowingWorkspace()) {
        return countedNoun(m_store.repositories().size(), QStringLiteral("repository"), QStringLiteral("repositories")) +
               QStringLiteral(" \u00b7 ") +
               countedNoun(m_store.logicalFolders().size(), QStringLiteral("folder"), QStringLiteral("folders"));
    }
    const auto folder = m_store.activeFolder();
    const RepositoryItem repository = *m_store.activeRepository();
    // A repository on `main` in the folder Work reads "Work — main"; if it is missing,
    // missingFolderText() takes the place of the branch.
    return (folder ? folder->name : QStringLiteral("Ungrouped")) + QStringLiteral(" \u2014 ") +
           (m_store.isRepositoryMissing(repository.id) ? missingFolderText() : repository.currentBranch);
}

void MainSplitView::setColumnVisibility(ColumnVisibility visibility) {
    // Setting the present value again emits nothing, so a control that mirrors
    // columnVisibilityChanged can call back without a loop.
    if (m_columnVisibility == visibility) return;
    m_columnVisibility = visibility;
    applyColumnVisibility();
    emit columnVisibilityChanged();
}

void MainSplitView::toggleSidebar() {
    setColumnVisibility(m_columnVisibility == ColumnVisibility::all ? ColumnVisibility::doubleColumn
                                                                    : ColumnVisibility::all);
}

void MainSplitView::followScreen() {
    if (!isShowingWorkspace()) {
        // The signals also arrive while the library is up; the existing view is then kept, with
        // its state.
        if (!m_library) {
            m_library = SlotViews::repositoriesLibrary(m_store, m_screens);
            m_screens->addWidget(m_library);
        }
        m_screens->setCurrentWidget(m_library);
        return;
    }
    if (!m_workspace) buildWorkspace();
    // The workspace becomes current before the library leaves the stack, since removing the
    // current page would make the stack pick another by itself.
    m_screens->setCurrentWidget(m_workspace);
    if (m_library) {
        // Later: the library may be handling the click that opened the repository.
        m_screens->removeWidget(m_library);
        // removeWidget() leaves the library a child of the stack, so it has to be hidden and
        // deleted separately. The cleared pointer makes the next visit build a new one.
        m_library->hide();
        m_library->deleteLater();
        m_library = nullptr;
    }
}

void MainSplitView::buildWorkspace() {
    m_workspace = new QSplitter(Qt::Horizontal, m_screens);
    m_workspace->setObjectName("workspaceSplitter");
    // Dragging a handle cannot shut a column, so the sidebar's hiding stays with
    // applyColumnVisibility().
    m_workspace->setChildrenCollapsible(false);
    // Each column's view declares its own width range and opens at its ideal width; the splitter gives what
    // is left to the detail pane.
    m_sidebar = SlotViews::repoSidebar(m_store, m_workspace);
    m_centrePane = new CentrePaneView(m_store, m_workspace);
    m_detailPane = new DetailPaneView(m_store, m_workspace);
    m_workspace->addWidget(m_sidebar);
    m_workspace->addWidget(m_centrePane);
    m_workspace->addWidget(m_detailPane);
    // The indexes follow the order of the addWidget() calls above; reordering those would give the
    // stretch to another column.
    m_workspace->setStretchFactor(0, 0);
    m_workspace->setStretchFactor(1, 0);
    m_workspace->setStretchFactor(2, 1);
    m_screens->addWidget(m_workspace);
    // A visibility set before the workspace existed was only remembered; it reaches the sidebar
    // here.
    applyColumnVisibility();
}

void MainSplitView::applyColumnVisibility() {
    if (m_sidebar) m_sidebar->setVisible(m_columnVisibility == ColumnVisibility::all);
}

void MainSplitView::followDock() {
    const bool presented = m_store.isBottomDockPresented() || m_store.isActivityConsolePresented();
    // One dock serves both flags. If both are set and one is cleared, `presented` stays true and
    // the dock is left as it is.
    if (presented == m_dock->isPresented()) return;
    // A dock called back while it goes out is a new one, coming in from where the old one stood.
    if (presented) m_dock->setContent(SlotViews::bottomDock(m_store, m_dock));
    m_dock->setPresented(presented);
}
