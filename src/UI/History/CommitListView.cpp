#include "UI/History/CommitListView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/History/BisectBannerView.h"
#include "UI/History/CommitContextMenu.h"
#include "UI/History/CommitListModel.h"
#include "UI/History/CommitRowDelegate.h"
#include "UI/History/HistorySearchHeaderView.h"

#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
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

    m_banner = new BisectBannerView(m_store, this);
    column->addWidget(m_banner);
    m_header = new HistorySearchHeaderView(m_store, scopeTitle, this);
    column->addWidget(m_header);
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    m_empty = new ContentUnavailableView(QStringLiteral("magnifyingglass"), QStringLiteral("No Matching Commits"),
                                         QStringLiteral("Try a different commit message, author, branch, or SHA prefix."),
                                         m_content);
    m_empty->setObjectName("noMatchingCommits");
    m_content->addWidget(m_empty);

    auto* rows = new QWidget(m_content);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    m_model = new CommitListModel(m_store, this);
    m_delegate = new CommitRowDelegate(m_store, *m_model, this);
    m_list = new QListView(rows);
    m_list->setObjectName("commitList");
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    rowsLayout->addWidget(m_list, 1);

    m_loadMoreRow = new QWidget(rows);
    auto* loadMoreRow = new QHBoxLayout(m_loadMoreRow);
    loadMoreRow->setContentsMargins(0, 12, 0, 12);
    m_loadMore = new DesignButton(QStringLiteral("Load More Commits (+250)\u2026"), DesignButton::Kind::bordered,
                                  m_loadMoreRow);
    m_loadMore->setObjectName("loadMoreCommitsButton");
    m_loadMore->setSymbol(QStringLiteral("arrow.down.circle"));
    m_loadMore->setTextFont(DesignFonts::system(11.5, QFont::Medium));
    loadMoreRow->addStretch(1);
    loadMoreRow->addWidget(m_loadMore);
    loadMoreRow->addStretch(1);
    rowsLayout->addWidget(m_loadMoreRow);
    m_content->addWidget(rows);
    column->addWidget(m_content, 1);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) m_store.selectCommit(m_model->commit(index.row()).id);
    });
    connect(m_list, &QListView::customContextMenuRequested, this, &CommitListView::showContextMenu);
    connect(m_loadMore, &QPushButton::clicked, &m_store, &WorkspaceStore::loadMoreCommits);
    connect(&m_store, &WorkspaceStore::selectedCommitIDChanged, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, this, &CommitListView::followRows);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CommitListView::followRows);
    connect(&m_store, &WorkspaceStore::historyCommitLimitChanged, this, &CommitListView::followLoadMore);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &CommitListView::followLoadMore);
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &CommitListView::followLoadMore);
    m_dateTimer.setInterval(dateRefreshMilliseconds);
    connect(&m_dateTimer, &QTimer::timeout, m_list->viewport(), qOverload<>(&QWidget::update));
    m_dateTimer.start();
    followRows();
}

void CommitListView::setScopeTitle(const QString& scopeTitle) { m_header->setScopeTitle(scopeTitle); }

const QString& CommitListView::scopeTitle() const { return m_header->scopeTitle(); }

void CommitListView::followRows() {
    m_header->setCount(m_model->rowCount());
    m_content->setCurrentIndex(m_model->rowCount() == 0 ? 0 : 1);
    followLoadMore();
}

void CommitListView::followLoadMore() {
    // The button closes a full page: it counts the rows shown, not those loaded, and waits at the end of
    // the list.
    const QScrollBar* scroll = m_list->verticalScrollBar();
    const bool atEnd = scroll->value() >= scroll->maximum();
    m_loadMoreRow->setVisible(m_model->rowCount() > 0 && m_model->rowCount() >= m_store.historyCommitLimit() && atEnd);
}

void CommitListView::showContextMenu(const QPoint& position) {
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid()) return;
    QMenu* menu = buildCommitContextMenu(m_store, m_model->commit(index.row()), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void CommitListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CommitRowDelegate::columnBackground(palette()));
}
