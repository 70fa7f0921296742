/*
 * Assembles the library screen and decides what its main area shows. The sidebar stands on the
 * left, and the header bar sits above a stack of pages. User actions change the store or the view
 * state, whose signals lead to reload(), which picks the page and, for the list, hands the model a
 * complete new content. Collapsing a section and changing the number of grid columns skip that
 * path and update the model directly. The pages for the hosting services are made on first use and
 * then kept.
 */
#include "UI/Repositories/RepositoriesLibraryView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/MainWindow/SlotViews.h"
#include "UI/Repositories/FolderBatchMenus.h"
#include "UI/Repositories/LibraryContentChoice.h"
#include "UI/Repositories/LibraryContentGeometry.h"
#include "UI/Repositories/LibraryContentListView.h"
#include "UI/Repositories/LibraryContentModel.h"
#include "UI/Repositories/LibraryHeaderBar.h"
#include "UI/Repositories/LibrarySections.h"
#include "UI/Repositories/LibrarySidebarView.h"
#include "UI/Repositories/LibraryViewState.h"
#include "UI/Repositories/LibraryWelcomeView.h"
#include "UI/Repositories/RepositoryItemMenus.h"
#include "UI/Repositories/RepositorySortOrder.h"
#include "UI/Support/ShortcutText.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Often enough that a folder that went or came back shows so within moments; a look is one existence test
// per repository, no git.
constexpr std::chrono::seconds folderCheckInterval{2};

QString openShortcut() { return ShortcutText::native(ShortcutText::fromGlyphs(u"\u2318O")); }

QFrame* verticalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

}  // namespace

// Members are initialised in declaration order, whatever the order written here. m_header is given
// *m_state, and the pages take m_content as parent, so m_state and m_content must be declared
// before them.
RepositoriesLibraryView::RepositoriesLibraryView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_state(new LibraryViewState(this)), m_sidebar(new LibrarySidebarView(store, this)),
      m_header(new LibraryHeaderBar(store, *m_state, this)), m_content(new QStackedWidget(this)),
      m_welcome(new LibraryWelcomeView(store, m_content)),
      m_noMatches(new ContentUnavailableView({}, {}, {}, m_content)),
      m_list(new LibraryContentListView(m_content)), m_folderCheck(new QTimer(this)) {
    setObjectName("RepositoriesLibraryView");
    m_folderCheck->setInterval(folderCheckInterval);
    // The timer runs for the life of the screen, but a hidden one skips the check and so costs no
    // disk access.
    connect(m_folderCheck, &QTimer::timeout, this, [this] {
        if (isVisible()) m_store.checkLibraryFolders();
    });
    m_folderCheck->start();
    // The hosting tabs' choices are this screen's own state, kept in the store only so the tabs can read
    // them: like the collapsed sections, they start afresh with each new screen.
    m_store.setGithubVisibilityFilter(0);
    m_store.setGithubUseSSH(true);
    m_sidebar->setFixedWidth(250);
    m_noMatches->setObjectName("libraryNoMatches");
    // Pages are always chosen by pointer, never by index, so the order of adding them does not
    // matter. The first one added is current only until the reload() at the end of the
    // constructor.
    m_content->addWidget(m_welcome);
    m_content->addWidget(m_noMatches);
    m_content->addWidget(m_list);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(horizontalDivider(this));
    column->addWidget(m_content, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addWidget(verticalDivider(this));
    layout->addLayout(column, 1);

    connect(m_list, &LibraryContentListView::openRequested, this, [this](const QUuid& id) { m_store.openRepository(id); });
    connect(m_list, &LibraryContentListView::favoriteToggleRequested, this, [this](const QUuid& id) { m_store.toggleFavorite(id); });
    // The click travels through the view state and not straight to the model: toggleCollapsed
    // signals collapsedGroupKeysChanged, and the connection further down passes the new set on.
    // The view state thus stays the one record of what is collapsed, and reload() can hand the
    // same set over again.
    connect(m_list, &LibraryContentListView::sectionToggleRequested, m_state, &LibraryViewState::toggleCollapsed);
    connect(m_list, &LibraryContentListView::gridColumnsChanged, this,
            [this](int columns) { m_list->contentModel().setGridColumns(columns); });
    connect(m_list, &LibraryContentListView::sectionMenuRequested, this, [this](int section, const QPoint& position) {
        const auto& folder = m_list->contentModel().section(section).folder;
        // A section that belongs to no folder has nothing for a folder menu to act on, so none
        // opens.
        if (!folder) return;
        QMenu* menu = FolderBatchMenus::sectionMenu(m_store, *folder, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(position);
    });
    connect(m_list, &LibraryContentListView::repositoryMenuRequested, this,
            [this](const RepositoryItem& repository, bool isCard, const QPoint& position) {
                QMenu* menu = repositoryMenu(repository, isCard);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(position);
            });
    connect(m_state, &LibraryViewState::collapsedGroupKeysChanged, this,
            [this] { m_list->contentModel().setCollapsedSectionIDs(m_state->collapsedGroupKeys()); });

    // The braced list gives all entries one type, so a signal with different parameters cannot
    // join it and needs a connect of its own. Each signal triggers a full reload, so several
    // changes in a row rebuild the content several times.
    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::logicalFoldersChanged,
                              &WorkspaceStore::folderSortOrderChanged, &WorkspaceStore::libraryFilterChanged,
                              &WorkspaceStore::librarySearchQueryChanged, &WorkspaceStore::libraryUsesGridChanged,
                              &WorkspaceStore::activeRepositoryIDChanged, &WorkspaceStore::missingRepositoryIDsChanged})
        connect(&store, signal, this, &RepositoriesLibraryView::reload);
    connect(m_state, &LibraryViewState::sortOrderTextChanged, this, &RepositoriesLibraryView::reload);
    connect(m_state, &LibraryViewState::groupByFolderChanged, this, &RepositoriesLibraryView::reload);
    // The connections report only later changes, so the first content has to be loaded by hand.
    reload();
}

QWidget* RepositoriesLibraryView::shownContent() const { return m_content->currentWidget(); }

// `tab` is a reference to the member pointer, so assigning it stores the new page in the class.
// The first call builds the page and adds it to the stack; later calls return the same widget with
// its state intact.
QWidget* RepositoriesLibraryView::remoteTab(bool gitlab) {
    QWidget*& tab = gitlab ? m_gitlabTab : m_githubTab;
    if (!tab) {
        tab = gitlab ? SlotViews::gitlabRemoteProjectsContent(m_store, m_content)
                     : SlotViews::githubRemoteRepositoriesContent(m_store, m_content);
        m_content->addWidget(tab);
    }
    return tab;
}

QMenu* RepositoriesLibraryView::repositoryMenu(const RepositoryItem& repository, bool isCard) {
    WorkspaceStore& store = m_store;
    // The id is copied because the menu stays open after this method returns, when the
    // `repository` reference may no longer be valid. Only the id and the store go into the
    // callbacks.
    const QUuid id = repository.id;
    const RepositoryItemMenus::Callbacks callbacks{
        .onOpen = [&store, id] { store.openRepository(id); },
        .onToggleFavorite = [&store, id] { store.toggleFavorite(id); },
        .onMoveToFolder = [&store, id](const std::optional<QUuid>& folderID) { store.assignRepository(id, folderID); },
        .onRemove = [&store, id] { store.removeRepositoryFromWorkspace(id); },
    };
    const QList<LogicalFolder> folders = store.displayedLogicalFolders();
    return isCard ? RepositoryItemMenus::cardMenu(repository, folders, callbacks, this)
                  : RepositoryItemMenus::rowMenu(repository, folders, callbacks, this);
}

// The first test asks the store for everything in the folder, regardless of the search. A folder
// with three repositories and a search that matches none of them therefore gets the second
// message, an empty folder the first.
void RepositoriesLibraryView::showNoMatches(const LibraryFilter& filter) {
    // A folder that holds nothing says so: no search hides anything there.
    if (filter.kind() == LibraryFilter::Kind::folder && m_store.repositories(filter.folderID()).isEmpty()) {
        m_noMatches->setContent(QStringLiteral("This Folder Is Empty"), QStringLiteral("folder"),
                                "Drag repositories onto this folder in the sidebar, or open a local repo (" + openShortcut() +
                                    ") to add one here.");
    } else {
        m_noMatches->setContent(QStringLiteral("No Matching Repositories"), QStringLiteral("folder.badge.questionmark"),
                                "Drag a repository into this folder, open a local repo (" + openShortcut() +
                                    "), or clear your search filter.");
    }
    m_content->setCurrentWidget(m_noMatches);
}

// Brings the main area in line with the store and the view state. It can be called at any time and
// any number of times, as it reads everything afresh. Hosting filters skip the local repository
// query, because their pages do not use the result.
void RepositoriesLibraryView::reload() {
    const LibraryFilter filter = m_store.libraryFilter();
    const RepositorySortOrder order = resolvedRepositorySortOrder(m_state->sortOrderText());
    const bool remote = filter.kind() == LibraryFilter::Kind::github || filter.kind() == LibraryFilter::Kind::gitlab;
    // In the store's order: sections sort their own repositories, so the list is sorted only when it is
    // shown whole.
    const QList<RepositoryItem> listed = remote ? QList<RepositoryItem>{} : m_store.filteredLibraryRepositories();
    // The fields are filled by position and most are plain booleans, so the compiler would not
    // notice two being swapped: filter, library empty, list empty, grouping possible, grouping
    // wanted, grid wanted.
    const LibraryContentKind kind = chooseLibraryContent({filter, m_store.repositories().isEmpty(), listed.isEmpty(),
                                                          supportsGroupingToggle(filter, m_store.logicalFolders()),
                                                          m_state->groupByFolder(), m_store.libraryUsesGrid()});
    switch (kind) {
    case LibraryContentKind::githubTab: m_content->setCurrentWidget(remoteTab(false)); return;
    case LibraryContentKind::gitlabTab: m_content->setCurrentWidget(remoteTab(true)); return;
    // The early returns leave the list's model, scroll bar and m_scrollIdentity as they were.
    // Going from one filter to a hosting page and back therefore gives the same identity and puts
    // the old place back.
    case LibraryContentKind::welcome: m_content->setCurrentWidget(m_welcome); return;
    case LibraryContentKind::noMatches:
        showNoMatches(filter);
        return;
    case LibraryContentKind::sections:
    case LibraryContentKind::rows:
    case LibraryContentKind::cards: break;
    }

    LibraryContentModel::Content content;
    content.usesGrid = m_store.libraryUsesGrid();
    content.folders = m_store.logicalFolders();
    content.activeRepositoryID = m_store.activeRepositoryID();
    content.missingRepositoryIDs = m_store.missingRepositoryIDs();
    if (kind == LibraryContentKind::sections) {
        content.layout = LibraryContentModel::Layout::sections;
        // The displayed folder order is used here, so the sections follow the folder sort order;
        // content.folders above takes the store's plain list.
        content.sections = groupedSections(listed, m_store.displayedLogicalFolders(), order);
    } else {
        content.layout = kind == LibraryContentKind::cards ? LibraryContentModel::Layout::cards : LibraryContentModel::Layout::rows;
        content.repositories = sortedRepositories(listed, order);
    }
    const int columns = LibraryContentGeometry::gridColumns(m_list->viewport()->width(), kind == LibraryContentKind::sections);
    // Read before setContent, since replacing the content can move the bar.
    const int scrolled = m_list->verticalScrollBar()->value();
    // `content` is moved from here and must not be read afterwards. The column count is passed
    // along with it so that cards are arranged for the present width at once; later changes arrive
    // through gridColumnsChanged.
    m_list->contentModel().setContent(std::move(content), m_state->collapsedGroupKeys(), columns);
    m_content->setCurrentWidget(m_list);

    // Another filter, sort order or layout starts the list at its top; a new search text keeps its place.
    const QString identity = libraryScrollIdentity(kind, filter, m_store.libraryUsesGrid(), m_state->sortOrderText());
    if (identity != m_scrollIdentity) {
        m_scrollIdentity = identity;
        m_list->scrollToTop();
    } else {
        // The bar limits the value to its range: if a narrower search leaves a maximum of 300, an
        // old position of 900 ends up at 300.
        m_list->verticalScrollBar()->setValue(scrolled);
    }
}
