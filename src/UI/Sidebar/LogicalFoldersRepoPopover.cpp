/*
 * Lists the store's repositories in filtered sections and turns clicks in a popup into store
 * changes or panels. Store signals and the filter field both lead to the model's reload, which
 * rebuilds the rows from scratch; the reset it announces makes the popover measure the list again
 * and resize itself. Menu items and the library button go through closeThen, so the popup is
 * hidden before their action runs. Closing also schedules the popover's deletion, and each hide is
 * reported through `closed`.
 */
#include "UI/Sidebar/LogicalFoldersRepoPopover.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FieldSymbols.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Sidebar/RepoSwitcherDelegate.h"
#include "UI/Sidebar/RepoSwitcherFilter.h"
#include "UI/Support/InitNewRepositoryPanel.h"
#include "UI/Support/OpenLocalRepositoryPanel.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

RepoSwitcherModel::RepoSwitcherModel(WorkspaceStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store) {
    // The rows are copies of store data, so a change to what they are built from (repositories,
    // folders, sort order, active or missing repositories) has to rebuild them.
    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::logicalFoldersChanged,
                              &WorkspaceStore::folderSortOrderChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::missingRepositoryIDsChanged}) {
        connect(&m_store, signal, this, &RepoSwitcherModel::reload);
    }
    reload();
}

// The list is flat: a valid parent is a row, and rows have no children.
int RepoSwitcherModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant RepoSwitcherModel::data(const QModelIndex& index, int role) const {
    // Only the texts are served by role. The rest of a row is read through row(), which does no
    // bounds check of its own.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return row.isHeader ? row.title : row.repository.name;
    return {};
}

void RepoSwitcherModel::setFilterText(const QString& text) {
    // Without this an unchanged text would still reset the model, and with it the view's scroll
    // position.
    if (m_filterText == text) return;
    m_filterText = text;
    reload();
}

// Replaces all rows inside one model reset, so indexes and references obtained from row() before
// the call are no longer valid afterwards.
void RepoSwitcherModel::reload() {
    beginResetModel();
    m_rows.clear();
    const auto addSection = [&](const QString& title, const QString& symbol, const QColor& tint,
                                const std::optional<QUuid>& folderID) {
        const QList<RepositoryItem> repositories = matchingRepos(m_store, folderID, m_filterText);
        // Leaving before the header is added is what keeps a section without matches out of the
        // list.
        if (repositories.isEmpty()) return;
        // The row is built before it is appended, so isFirstHeader is true just for the header
        // that finds the list still empty, whichever section that is after filtering.
        m_rows.append(Row{.isHeader = true, .title = title, .symbol = symbol, .tint = tint, .isFirstHeader = m_rows.isEmpty()});
        for (const RepositoryItem& repository : repositories) m_rows.append(Row{.tint = tint, .repository = repository});
    };
    for (const LogicalFolder& folder : m_store.displayedLogicalFolders()) {
        addSection(folder.name, folder.symbolName, color(folder.tint), folder.id);
    }
    // No folder ID selects the repositories outside the folders, and the invalid colour leaves the
    // tint to the drawing code.
    addSection(QStringLiteral("Ungrouped"), QStringLiteral("tray"), QColor(), std::nullopt);
    endResetModel();
}

LogicalFoldersRepoPopover::LogicalFoldersRepoPopover(WorkspaceStore& store, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      m_store(store),
      m_model(new RepoSwitcherModel(store, this)),
      m_filter(new QLineEdit(this)),
      m_list(new QListView(this)),
      m_allRepositories(new QToolButton(this)),
      m_add(new QToolButton(this)),
      m_addMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("logicalFoldersRepoPopover"));
    // close() only schedules the deletion for the event loop, so code that runs right after it in
    // the same call can still use the members.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(popoverWidth);

    m_filter->setObjectName(QStringLiteral("repoFilterField"));
    m_filter->setPlaceholderText(QStringLiteral("Filter repositories or folders\u2026"));
    m_filter->setFrame(false);
    m_filter->setFont(DesignFonts::system(12.5));
    m_filter->setAttribute(Qt::WA_MacShowFocusRect, false);
    FieldSymbols::addLeading(*m_filter, QStringLiteral("magnifyingglass"), QSizeF(12, 12));
    connect(m_filter, &QLineEdit::textChanged, m_model, &RepoSwitcherModel::setFilterText);

    m_list->setObjectName(QStringLiteral("repoSwitcherList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RepoSwitcherDelegate(store, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Keyboard focus stays in the filter field while rows are clicked; the view emits `clicked`
    // without focus or selection.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    setPaletteFollowingStyleSheet(*m_list, QStringLiteral("QListView { background: transparent; }"));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    // The model filled itself in its constructor, before this connection existed, so that first
    // reset is not seen here and the height is fitted once at the end of the constructor.
    connect(m_model, &QAbstractItemModel::modelReset, this, &LogicalFoldersRepoPopover::fitListHeight);

    m_allRepositories->setObjectName(QStringLiteral("allRepositoriesButton"));
    m_allRepositories->setText(QStringLiteral("All Repositories\u2026"));
    m_allRepositories->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_allRepositories->setAutoRaise(true);
    m_allRepositories->setFont(DesignFonts::system(12, QFont::Medium));
    keepButtonTitleColor(*m_allRepositories, StandardColors::accent);
    connect(m_allRepositories, &QToolButton::clicked, this,
            [this] { closeThen([this] { m_store.setScreenMode(AppScreenMode::repositoriesLibrary); }); });

    const auto addItem = [&](const char* symbol, const QString& title, const char* objectName, std::function<void()> action) {
        QAction* item = m_addMenu->addAction(title);
        // The icon is not set here: showSymbols draws it from this list, at first and after each
        // palette change.
        m_addMenuSymbols.append({item, QString::fromLatin1(symbol)});
        item->setObjectName(QString::fromLatin1(objectName));
        // The action is copied into the connection, since addItem's parameter is gone by the time
        // the item is triggered.
        connect(item, &QAction::triggered, this, [this, action] { closeThen(action); });
    };
    // The panels are attached to the parent's window because the popover is already closed when
    // they open. Without a parent the two items that need a window only close the popover.
    QWidget* window = parent ? parent->window() : nullptr;
    addItem("folder", QStringLiteral("Open Existing Local Folder\u2026"), "addOpenLocalFolder", [this, window] {
        if (window) presentOpenLocalRepositoryPanel(*window, m_store, std::nullopt);
    });
    addItem("folder.badge.magnifyingglass", QStringLiteral("Scan Folder for Repositories\u2026"), "addScanFolder",
            [this] { m_store.setIsScanRepositoriesSheetPresented(true); });
    m_addMenu->addSeparator();
    addItem("arrow.down.doc", QStringLiteral("Clone Repository\u2026"), "addClone",
            [this] { m_store.setIsCloneSheetPresented(true); });
    addItem("plus.square", QStringLiteral("Create New Local Repository\u2026"), "addInitLocal", [this, window] {
        if (window) presentInitNewRepositoryPanel(*window, m_store, std::nullopt);
    });
    addItem("globe", QStringLiteral("Create on GitHub\u2026"), "addCreateOnGitHub",
            [this] { m_store.setIsCreateGitHubRepoSheetPresented(true); });
    m_addMenu->addSeparator();
    addItem("folder.badge.plus", QStringLiteral("New Folder\u2026"), "addNewFolder",
            [this] { m_store.setIsNewFolderSheetPresented(true); });

    m_add->setObjectName(QStringLiteral("addMenuButton"));
    m_add->setText(QStringLiteral("Add"));
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_add->setToolTip(QStringLiteral("Open, clone, initialize, or create a repository on GitHub"));
    m_add->setAutoRaise(true);
    m_add->setFont(DesignFonts::system(12, QFont::Medium));
    // A click anywhere on the button opens the menu at once, so the button needs no clicked
    // handler.
    m_add->setPopupMode(QToolButton::InstantPopup);
    m_add->setMenu(m_addMenu);

    const auto divider = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        setPaletteFollowingStyleSheet(*line, QStringLiteral("color: palette(mid);"));
        return line;
    };
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(12, 9, 12, 9);
    filterRow->addWidget(m_filter);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 9, 12, 9);
    footer->setSpacing(10);
    footer->addWidget(m_allRepositories);
    footer->addStretch(1);
    footer->addWidget(m_add);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(filterRow);
    layout->addWidget(divider());
    auto* listArea = new QVBoxLayout;
    listArea->setContentsMargins(10, 6, 10, 6);
    listArea->addWidget(m_list);
    layout->addLayout(listArea);
    layout->addWidget(divider());
    layout->addLayout(footer);
    // Needs the menu filled first, because it walks m_addMenuSymbols to set the item icons.
    showSymbols();
    fitListHeight();
    m_filter->setFocus();
}

void LogicalFoldersRepoPopover::showSymbols() {
    // The symbols are rendered for the screen's pixel ratio, so they are not scaled up on a
    // high-density display.
    const qreal ratio = devicePixelRatioF();
    const QColor primary = ForegroundStyle::primary(palette());
    const QColor accent = ForegroundStyle::control(StandardColors::accent(palette()), palette());
    // Filled: at this size the outlined grid's strokes fall between pixels and blur into the footer.
    m_allRepositories->setIcon(QIcon(symbolPixmap(u"square.grid.2x2.fill", QSizeF(12, 12), accent, ratio)));
    m_add->setIcon(QIcon(symbolPixmap(u"plus", QSizeF(12, 12), primary, ratio)));
    for (const auto& [item, symbol] : m_addMenuSymbols)
        item->setIcon(QIcon(symbolPixmap(symbol, QSizeF(14, 14), primary, ratio)));
}

void LogicalFoldersRepoPopover::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showSymbols();
}

void LogicalFoldersRepoPopover::fitListHeight() {
    // Starts from 16 points of allowance and adds each row's hint. Hints adding up to 200 give
    // 216; an empty list gives 16 and is raised to 40; 400 gives 416, is cut to 320 and scrolls.
    int height = 16;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        height += m_list->sizeHintForRow(row);
    }
    m_list->setFixedHeight(std::clamp(height, 40, maximumListHeight));
    // As a top-level popup the frame has no outer layout to resize it, so it must follow the
    // list's new height itself.
    adjustSize();
}

void LogicalFoldersRepoPopover::closeThen(const std::function<void()>& action) {
    // Closing first emits `closed` and ends the popup's hold on mouse and keyboard input, so a
    // sheet or panel opened by the action can receive it.
    close();
    action();
}

void LogicalFoldersRepoPopover::activateRow(int row) {
    // Header rows report clicks too, and an index outside the rows must be stopped before row() is
    // called with it.
    if (row < 0 || row >= m_model->rowCount() || m_model->row(row).isHeader) return;
    // Copied out of the row: opening a repository can change the active one, which reloads the
    // model and would leave a reference into its rows dangling.
    const QUuid id = m_model->row(row).repository.id;
    m_store.openRepository(id);
    close();
}

void LogicalFoldersRepoPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Sent from the hide event rather than from closeThen, so a click outside and an opened row
    // are reported as well.
    emit closed();
}

void LogicalFoldersRepoPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.15));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height. At 310 wide
    // the right line falls on column 309, the last visible one, and would be cut off without the
    // adjustment.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
