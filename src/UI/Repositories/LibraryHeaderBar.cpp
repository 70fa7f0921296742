/*
 * Builds the library's header once, with the controls for GitHub, GitLab and the local library
 * side by side, and then shows the set that fits the current filter. User actions go to the
 * workspace store or the view state; their change signals lead back to refresh, which reads both
 * again and updates the texts, the visibility and the sort, grouping and layout controls. The
 * constructor therefore has to build the controls before it connects those signals and calls
 * refresh for the first time.
 */
#include "UI/Repositories/LibraryHeaderBar.h"

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Repositories/FolderBatchMenus.h"
#include "UI/Repositories/FolderSymbolTile.h"
#include "UI/Repositories/LibraryHeaderText.h"
#include "UI/Repositories/LibrarySearchField.h"
#include "UI/Repositories/LibrarySections.h"
#include "UI/Repositories/LibraryViewState.h"
#include "UI/Repositories/RepositorySortOrder.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Support/InitNewRepositoryPanel.h"
#include "UI/Support/OpenLocalRepositoryPanel.h"
#include "UI/Support/PlainToolTip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// A folder's name is the user's, of any length: a title with room beside it stays on one line, a narrower
// header wraps it, and past two lines it ends in "…".
constexpr int titleLineLimit = 2;
// The line under it can quote a login and a host of any length.
constexpr int subtitleLineLimit = 2;

// The colour and pixel ratio are drawn into the pixmap at the time of the call, so the icon keeps
// the palette it was made with.
QIcon menuSymbol(const QString& name, const QPalette& palette, qreal ratio) {
    return QIcon(symbolPixmap(name, QSizeF(14, 14), ForegroundStyle::primary(palette), ratio));
}

// An empty title gives a button with just its symbol, as for editing a folder, refreshing and
// sorting. The parent owns the button.
DesignButton* borderedButton(const QString& title, const QString& symbol, const char* objectName, QWidget* parent) {
    auto* button = new DesignButton(title, DesignButton::Kind::bordered, parent);
    button->setObjectName(objectName);
    button->setSymbol(symbol);
    return button;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_store is already bound when
// buildRemoteControls uses it here. The library's own controls have to wait for the constructor's
// body: their pointers are declared after m_libraryControls, and their nullptr defaults would
// overwrite anything assigned earlier.
LibraryHeaderBar::LibraryHeaderBar(WorkspaceStore& store, LibraryViewState& state, QWidget* parent)
    : QWidget(parent), m_store(store), m_state(state), m_folderTile(new FolderSymbolTile(32, 8, 14, this)),
      m_title(new LineLimitedLabel(titleLineLimit, DesignFonts::system(16, QFont::DemiBold), "libraryHeaderTitle",
                                   this)),
      m_subtitle(new LineLimitedLabel(subtitleLineLimit, DesignFonts::system(11.5), "libraryHeaderSubtitle", this)),
      m_editFolder(borderedButton({}, QStringLiteral("pencil"), "libraryEditFolder", this)),
      m_batchMenu(borderedButton(QStringLiteral("Batch Actions"), QStringLiteral("bolt.horizontal.circle"), "libraryBatchMenu", this)),
      m_search(new LibrarySearchField(store, this)), m_githubControls(buildRemoteControls(false)),
      m_gitlabControls(buildRemoteControls(true)), m_libraryControls(new QWidget(this)) {
    setObjectName("libraryHeaderBar");
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_editFolder->setToolTip(QStringLiteral("Edit Folder Name, Icon & Color\u2026"));
    m_editFolder->setTint(ForegroundStyle::secondary(palette()));
    m_batchMenu->setTextFont(DesignFonts::system(11, QFont::Medium));
    auto* batch = new QMenu(m_batchMenu);
    batch->setObjectName("folderBatchMenu");
    // Filled just before it opens, from the folder selected at that moment, so refresh does not
    // have to keep the entries up to date.
    connect(batch, &QMenu::aboutToShow, this, [this, batch] {
        if (const auto folder = activeSelectedFolder(m_store.libraryFilter(), m_store.logicalFolders()))
            FolderBatchMenus::fillHeaderMenu(*batch, m_store, *folder);
    });
    m_batchMenu->setMenu(batch);
    buildLibraryControls();

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_editFolder);
    titleRow->addWidget(m_batchMenu);
    // Takes the spare width, so the edit and batch buttons stay next to the title instead of
    // spreading across the row.
    titleRow->addStretch();
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addLayout(titleRow);
    texts->addWidget(m_subtitle);
    auto* titleBlock = new QHBoxLayout;
    titleBlock->setSpacing(10);
    titleBlock->addWidget(m_folderTile, 0, Qt::AlignVCenter);
    titleBlock->addLayout(texts, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(12);
    // The title block alone stretches, which pushes the search field and the controls to the
    // trailing edge.
    layout->addLayout(titleBlock, 1);
    layout->addWidget(m_search);
    // A box layout gives no room to hidden widgets, so the three control sets can share this row
    // while refresh shows one of them.
    layout->addWidget(m_githubControls);
    layout->addWidget(m_gitlabControls);
    layout->addWidget(m_libraryControls);

    connect(m_editFolder, &QPushButton::clicked, this, [this] {
        // The folder is looked up at the click, since the selection may have changed since the
        // button was made. Without a folder the click does nothing.
        if (const auto folder = activeSelectedFolder(m_store.libraryFilter(), m_store.logicalFolders()))
            m_store.setEditingFolder(folder);
    });
    // A braced list needs elements of one type, so a signal with other parameters could not join
    // this loop and would need its own connect. The view state's signals have a loop of their own
    // because they belong to another class.
    for (const auto signal : {&WorkspaceStore::libraryFilterChanged, &WorkspaceStore::logicalFoldersChanged,
                              &WorkspaceStore::repositoriesChanged, &WorkspaceStore::githubUserChanged,
                              &WorkspaceStore::gitlabUserChanged, &WorkspaceStore::isRunningFolderBatchChanged,
                              &WorkspaceStore::libraryUsesGridChanged, &WorkspaceStore::githubVisibilityFilterChanged,
                              &WorkspaceStore::githubUseSSHChanged})
        connect(&store, signal, this, &LibraryHeaderBar::refresh);
    for (const auto signal : {&LibraryViewState::sortOrderTextChanged, &LibraryViewState::groupByFolderChanged})
        connect(&state, signal, this, &LibraryHeaderBar::refresh);
    // The connections report just later changes, so this call gives the bar its first state. It
    // uses the sort, grouping, layout and Add controls, which buildLibraryControls must have made
    // by now.
    refresh();
}

// Runs once for each hosting service. The two sets differ in object name, texts and the store
// calls behind refresh and create; visibility and SSH go to the same store settings from both.
QWidget* LibraryHeaderBar::buildRemoteControls(bool gitlab) {
    auto* controls = new QWidget(this);
    controls->setObjectName(gitlab ? "gitlabHeaderControls" : "githubHeaderControls");
    auto* layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* visibility = new SegmentedControl({QStringLiteral("All"), QStringLiteral("Public"), QStringLiteral("Private")}, controls);
    visibility->setObjectName("remoteVisibilityPicker");
    visibility->setAccessibleName(QStringLiteral("Visibility"));
    visibility->setTitledWidth(174);
    auto* ssh = new QCheckBox(QStringLiteral("SSH"), controls);
    ssh->setObjectName("remoteUseSSH");
    ssh->setFont(DesignFonts::system(11.5));
    // Inside this function the local name hides the refresh method of the class.
    auto* refresh = borderedButton({}, QStringLiteral("arrow.clockwise"), "remoteRefresh", controls);
    refresh->setToolTip(gitlab ? QStringLiteral("Refresh GitLab Projects") : QStringLiteral("Refresh GitHub Repositories"));
    auto* create = new DesignButton(gitlab ? QStringLiteral("New on GitLab") : QStringLiteral("New on GitHub"),
                                    DesignButton::Kind::prominent, controls);
    create->setObjectName("remoteCreate");
    create->setSymbol(QStringLiteral("plus"));
    layout->addWidget(visibility);
    layout->addWidget(ssh);
    layout->addWidget(refresh);
    layout->addWidget(create);

    // Both hosting tabs read these choices from the store.
    connect(visibility, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { m_store.setGithubVisibilityFilter(index); });
    connect(ssh, &QCheckBox::toggled, this, [this](bool checked) { m_store.setGithubUseSSH(checked); });
    // Set after the connections, so a value that differs from the widget's default is sent back to
    // the store as the one it already holds. The store's signals are not yet connected to refresh
    // at this point, so that cannot reach a half-built bar.
    visibility->setCurrentIndex(m_store.githubVisibilityFilter());
    ssh->setChecked(m_store.githubUseSSH());
    // Each press starts its own refresh; presses are not coalesced.
    connect(refresh, &QPushButton::clicked, this, [this, gitlab] {
        // The flag is captured by value, because the parameter is gone by the time the button is
        // pressed.
        if (gitlab) m_store.refreshGitLabProjects();
        else m_store.refreshGitHubRepositories();
    });
    connect(create, &QPushButton::clicked, this, [this, gitlab] {
        // The button just sets a flag in the store; this class does not create the sheet itself.
        if (gitlab) m_store.setIsCreateGitLabProjectSheetPresented(true);
        else m_store.setIsCreateGitHubRepoSheetPresented(true);
    });
    return controls;
}

// Fills m_libraryControls, which must exist already, and assigns the pointers that refresh and
// refreshSortMenu use without a null check.
void LibraryHeaderBar::buildLibraryControls() {
    auto* layout = new QHBoxLayout(m_libraryControls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_autoGroup = borderedButton(QStringLiteral("Auto-Group\u2026"), QStringLiteral("wand.and.stars"), "libraryAutoGroup",
                                 m_libraryControls);
    m_autoGroup->setToolTip(QStringLiteral("Automatically group repositories into folders based on their parent directory"));
    connect(m_autoGroup, &QPushButton::clicked, this, [this] { m_store.setIsAutoGroupSheetPresented(true); });

    m_sortMenu = borderedButton({}, QStringLiteral("arrow.up.arrow.down"), "librarySortMenu", m_libraryControls);
    m_sortMenu->setFixedWidth(34);
    // Left empty here; refreshSortMenu puts in the entries and the tick.
    m_sortMenu->setMenu(new QMenu(m_sortMenu));

    m_grouping = new SegmentedControl({QStringLiteral("Plain List"), QStringLiteral("Group by Folders (Tree)")}, m_libraryControls);
    m_grouping->setObjectName("libraryGroupingPicker");
    m_grouping->setAccessibleName(QStringLiteral("Grouping"));
    m_grouping->setSymbols({QStringLiteral("list.dash"), QStringLiteral("list.bullet.indent")});
    m_grouping->setFixedWidth(68);
    // Index 1 is the folder tree, the second title in the list above. Reordering the titles means
    // changing this test, the symbols and the index that refresh sets.
    connect(m_grouping, &SegmentedControl::currentIndexChanged, this, [this](int index) { m_state.setGroupByFolder(index == 1); });

    m_layoutPicker = new SegmentedControl({QStringLiteral("List"), QStringLiteral("Grid")}, m_libraryControls);
    m_layoutPicker->setObjectName("libraryLayoutPicker");
    m_layoutPicker->setAccessibleName(QStringLiteral("Layout"));
    m_layoutPicker->setSymbols({QStringLiteral("list.bullet"), QStringLiteral("square.grid.2x2")});
    m_layoutPicker->setFixedWidth(68);
    // The same pairing as for the grouping: index 1 is the grid, here and in refresh.
    connect(m_layoutPicker, &SegmentedControl::currentIndexChanged, this, [this](int index) { m_store.setLibraryUsesGrid(index == 1); });

    m_addMenu = borderedButton(QStringLiteral("Add"), QStringLiteral("plus"), "libraryAddMenu", m_libraryControls);
    auto* add = new QMenu(m_addMenu);
    add->setObjectName("libraryAddMenuItems");
    const qreal ratio = devicePixelRatioF();
    const QPalette& colors = palette();
    // window() is asked at the click, not while the menu is built, because the bar may not have
    // been placed in its final window yet. It returns the bar itself when there is no parent, so
    // it can be dereferenced.
    add->addAction(menuSymbol("folder", colors, ratio), QStringLiteral("Open Existing Local Repository\u2026"),
                   [this] { presentOpenLocalRepositoryPanel(*window(), m_store, std::nullopt); });
    add->addAction(menuSymbol("folder.badge.magnifyingglass", colors, ratio), QStringLiteral("Scan Folder for Repositories\u2026"),
                   [this] { m_store.setIsScanRepositoriesSheetPresented(true); });
    add->addSeparator();
    add->addAction(menuSymbol("arrow.down.doc", colors, ratio), QStringLiteral("Clone Repository\u2026"),
                   [this] { m_store.setIsCloneSheetPresented(true); });
    add->addAction(menuSymbol("plus.square", colors, ratio), QStringLiteral("Initialize New Repository\u2026"),
                   [this] { presentInitNewRepositoryPanel(*window(), m_store, std::nullopt); });
    add->addAction(menuSymbol("globe", colors, ratio), QStringLiteral("Create Repository on GitHub\u2026"),
                   [this] { m_store.setIsCreateGitHubRepoSheetPresented(true); });
    add->addSeparator();
    add->addAction(menuSymbol("folder.badge.plus", colors, ratio), QStringLiteral("New Folder\u2026"),
                   [this] { m_store.setIsNewFolderSheetPresented(true); });
    QAction* autoGroup = add->addAction(menuSymbol("wand.and.stars", colors, ratio), QStringLiteral("Auto-Group Repositories\u2026"),
                                        [this] { m_store.setIsAutoGroupSheetPresented(true); });
    // refresh finds the action by this name to enable or disable it, so the two strings have to
    // match.
    autoGroup->setObjectName("addMenuAutoGroup");
    m_addMenu->setMenu(add);

    layout->addWidget(m_autoGroup);
    layout->addWidget(m_sortMenu);
    layout->addWidget(m_grouping);
    layout->addWidget(m_layoutPicker);
    layout->addWidget(m_addMenu);
}

// Builds the entries anew from the current order. The text of an entry is also what gets stored
// when it is chosen, so rewording an order changes what the settings hold.
void LibraryHeaderBar::refreshSortMenu() {
    const RepositorySortOrder current = resolvedRepositorySortOrder(m_state.sortOrderText());
    m_sortMenu->setToolTip("Sort repositories: " + rawValue(current));
    QMenu* menu = m_sortMenu->menu();
    menu->clear();
    for (const RepositorySortOrder order : allRepositorySortOrders()) {
        QAction* action = menu->addAction(rawValue(order), [this, order] { m_state.setSortOrderText(rawValue(order)); });
        action->setCheckable(true);
        // Compared with the resolved order rather than the stored text, so a text that names no
        // order still ticks the one it falls back to.
        action->setChecked(order == current);
    }
}

// Serves all the connected signals without knowing which one fired, so it reads everything again
// and must give the same result when run twice in a row.
void LibraryHeaderBar::refresh() {
    const LibraryFilter filter = m_store.libraryFilter();
    const auto folder = activeSelectedFolder(filter, m_store.logicalFolders());
    // The host shows only on the GitLab tab; reading it elsewhere would open the settings file each time.
    const QString gitlabHost =
        filter.kind() == LibraryFilter::Kind::gitlab ? GitLabKeychainStore::configuredHost() : QString();
    // Gathers the readings once, so that the title and the subtitle describe the same state.
    const LibraryHeaderInputs inputs{filter, m_store.logicalFolders(), m_store.repositories(), m_store.githubUser(),
                                     m_store.gitlabUser(), gitlabHost};
    m_title->setFullText(libraryHeaderTitle(inputs));
    m_subtitle->setFullText(libraryHeaderSubtitle(inputs));

    m_folderTile->setVisible(folder.has_value());
    m_editFolder->setVisible(folder.has_value());
    m_batchMenu->setVisible(folder.has_value());
    // Without a folder these widgets are hidden and may keep the previous folder's tile and tool
    // tip; they are set again here as soon as a folder is selected.
    if (folder) {
        m_folderTile->setFolder(*folder);
        // The name is the user's own text, and Qt shows a tool tip that looks like rich text as
        // markup, hence the detour through plainToolTip.
        m_batchMenu->setToolTip(plainToolTip("Run Git operations across every repository in " + folder->name));
        // Disabled while a batch is running, whichever folder it was started for, and for a folder
        // with no repositories to work on.
        m_batchMenu->setEnabled(!m_store.isRunningFolderBatch() && !m_store.repositories(folder->id).isEmpty());
    }

    const auto kind = filter.kind();
    // The three conditions exclude one another and cover all kinds, so exactly one set shows: a
    // folder or any other local filter falls to the third.
    m_githubControls->setVisible(kind == LibraryFilter::Kind::github);
    m_gitlabControls->setVisible(kind == LibraryFilter::Kind::gitlab);
    m_libraryControls->setVisible(kind != LibraryFilter::Kind::github && kind != LibraryFilter::Kind::gitlab);

    // The button needs the ungrouped filter and at least one repository without a folder. The
    // entry in the Add menu, set at the end, is there under all local filters and needs just one
    // repository of any sort.
    m_autoGroup->setVisible(kind == LibraryFilter::Kind::ungrouped && !m_store.repositories(std::nullopt).isEmpty());
    refreshSortMenu();
    m_grouping->setVisible(supportsGroupingToggle(filter, m_store.logicalFolders()));
    // The index comes from the view state, so if the picker reports the change, the handler writes
    // back the value the state already has.
    m_grouping->setCurrentIndex(m_state.groupByFolder() ? 1 : 0);
    m_grouping->setToolTip(m_state.groupByFolder() ? QStringLiteral("Grouped by Folders (Tree)") : QStringLiteral("Plain List"));
    m_layoutPicker->setCurrentIndex(m_store.libraryUsesGrid() ? 1 : 0);
    // The lookup gives null if the action is renamed or removed, in which case nothing is enabled
    // or disabled.
    if (QAction* autoGroup = m_addMenu->menu()->findChild<QAction*>("addMenuAutoGroup"))
        autoGroup->setEnabled(!m_store.repositories().isEmpty());
}
