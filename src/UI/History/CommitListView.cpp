/*
 * Builds the history column and ties it to the store. Clicks and keys only tell the store what to
 * select or load; the result comes back through the store's signals, either as new model rows or
 * as a repaint of the list. followRows() runs after every model change and decides between the
 * list and a message that says why there are no rows.
 */
#include "UI/History/CommitListView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/History/BisectStatusBannerView.h"
#include "UI/History/CommitContextMenu.h"
#include "UI/History/CommitListModel.h"
#include "UI/History/CommitRowDelegate.h"
#include "UI/History/HistorySearchHeaderView.h"
#include "UI/Repositories/RepositoryChangeText.h"
#include "UI/Support/StoreRowKeyNavigation.h"

#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

CommitListView::CommitListView(WorkspaceStore& store, const QString& scopeTitle, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setObjectName("CommitListView");
    setMinimumWidth(330);
    setMaximumWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_banner = new BisectStatusBannerView(m_store, this);
    column->addWidget(m_banner);
    m_header = new HistorySearchHeaderView(m_store, scopeTitle, this);
    column->addWidget(m_header);
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    m_content->setObjectName("commitListContent");
    m_empty = new ContentUnavailableView({}, {}, {}, m_content);
    m_empty->setObjectName("noMatchingCommits");
    // The message is page 0 and the list, added further down, is page 1; followRows() switches by
    // these numbers, so the order of the two addWidget calls matters.
    m_content->addWidget(m_empty);

    m_model = new CommitListModel(m_store, this);
    m_delegate = new CommitRowDelegate(m_store, *m_model, this);
    m_list = new QListView(m_content);
    m_list->setObjectName("commitList");
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    // The selected commit is the store's selectedCommitID, so the view keeps no selection of its
    // own that could differ from it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport paints no background, which lets the fill from paintEvent() show behind the
    // rows.
    m_list->viewport()->setAutoFillBackground(false);
    m_content->addWidget(m_list);
    column->addWidget(m_content, 1);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        // This test has to come first: the load-more row lies one past the last commit, and
        // commit() does not check its index.
        if (m_model->isLoadMoreRow(index.row())) {
            m_store.loadMoreCommits();
            return;
        }
        m_store.selectCommit(m_model->commit(index.row()).id);
    });
    // The load-more row comes last and is not a commit: the keys stop at the last commit.
    StoreRowKeyNavigation::install(
        *m_list, {.selectedRow = [this]() -> std::optional<int> {
                      // There is no current row when nothing is selected, and also when a filter
                      // or search has left the selected commit out of the rows.
                      const auto id = m_store.selectedCommitID();
                      return id ? m_model->rowOf(*id) : std::nullopt;
                  },
                  .selectableCount = [this] { return int(m_model->commits().size()); },
                  .select = [this](int row) { m_store.selectCommit(m_model->commit(row).id); }});
    connect(m_list, &QListView::customContextMenuRequested, this, &CommitListView::showContextMenu);
    // A new selection changes no model data, so no model signal would repaint the rows. The
    // overload is named because update() also has forms that take an area.
    connect(&m_store, &WorkspaceStore::selectedCommitIDChanged, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, this, &CommitListView::followRows);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CommitListView::followRows);
    // A folder found gone empties the history first and is marked missing after.
    connect(&m_store, &WorkspaceStore::missingRepositoryIDsChanged, this, &CommitListView::followRows);
    connect(&m_store, &WorkspaceStore::isAwaitingActiveRepositoryChanged, this, &CommitListView::followRows);
    // Relative dates grow old without any change in the store, so only a timer can bring them up
    // to date.
    m_dateTimer.setInterval(dateRefreshMilliseconds);
    connect(&m_dateTimer, &QTimer::timeout, m_list->viewport(), qOverload<>(&QWidget::update));
    m_dateTimer.start();
    // The model filled itself in its constructor, before its signals were connected here, so the
    // first count and page have to be set by hand.
    followRows();
}

void CommitListView::setScopeTitle(const QString& scopeTitle) { m_header->setScopeTitle(scopeTitle); }

const QString& CommitListView::scopeTitle() const { return m_header->scopeTitle(); }

void CommitListView::followRows() {
    // A repository whose folder has gone has no history to search: it says where nothing is instead.
    const auto repository = m_store.activeRepository();
    // Waiting counts only while there are no commits to show; rows that are already there stay
    // visible with their count.
    const bool isAwaitingHistory = repository && m_store.isAwaitingActiveRepository() && m_model->commits().isEmpty();
    // While the history is still being read the header gets no count at all, since a 0 would read
    // as a finished result.
    m_header->setCount(isAwaitingHistory ? std::nullopt : std::optional<qsizetype>(m_model->commits().size()));
    // A missing folder is tested before the wait, so its message wins when both hold. With no
    // active repository the last message applies.
    if (repository && m_store.isRepositoryMissing(repository->id))
        m_empty->setContent(missingFolderText(), QStringLiteral("exclamationmark.triangle"),
                            missingFolderDescription(repository->localPath));
    else if (isAwaitingHistory)
        m_empty->setContent(QStringLiteral("Reading History\u2026"), QStringLiteral("clock"),
                            QStringLiteral("Git is reading the commits of this repository."));
    else
        m_empty->setContent(QStringLiteral("No Matching Commits"), QStringLiteral("magnifyingglass"),
                            QStringLiteral("Try a different commit message, author, branch, or SHA prefix."));
    m_content->setCurrentIndex(m_model->commits().isEmpty() ? 0 : 1);
}

void CommitListView::showContextMenu(const QPoint& position) {
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid() || m_model->isLoadMoreRow(index.row())) return;
    QMenu* menu = buildCommitContextMenu(m_store, m_model->commit(index.row()), this);
    // popup() returns at once, so the menu cannot be deleted here; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The position is in the viewport's coordinates, as indexAt() above also expects, so the
    // viewport has to map it.
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void CommitListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CommitRowDelegate::columnBackground(palette()));
}
