/*
 * Lists the stashes beside a header button and turns clicks, keys and the context menu into store
 * calls. StashListModel supplies the rows and StashRowDelegate paints them, reading the selection
 * from the store. Store signals run follow(), which updates the button, the page and the painted
 * highlight. A timer repaints the rows so that their relative dates stay current.
 */
#include "UI/Stashes/StashListView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/History/CommitListView.h"
#include "UI/Stashes/DropStashDialog.h"
#include "UI/Stashes/StashListModel.h"
#include "UI/Stashes/StashRowDelegate.h"
#include "UI/Support/StoreRowKeyNavigation.h"

#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

StashListView::StashListView(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("StashListView");
    setMinimumWidth(280);
    setMaximumWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 9, 12, 9);
    auto* title = new QLabel(QStringLiteral("Stashes"), this);
    title->setFont(DesignFonts::system(12, QFont::DemiBold));
    title->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(title);
    header->addStretch(1);
    m_saveStash = new DesignButton(QStringLiteral("Save Stash"), DesignButton::Kind::bordered, this);
    m_saveStash->setObjectName("saveStashButton");
    m_saveStash->setSymbol(QStringLiteral("archivebox.fill"));
    m_saveStash->setTextFont(DesignFonts::system(11.5));
    header->addWidget(m_saveStash);
    column->addLayout(header);
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    m_content->setObjectName("stashListContent");
    m_empty = new ContentUnavailableView(QStringLiteral("No Stashes"), QStringLiteral("archivebox"),
                                         QStringLiteral("Save uncommitted changes to a stash to quickly switch branches."),
                                         m_content);
    m_empty->setObjectName("noStashes");
    // Added first, so it is page 0 and the list is page 1, the numbers follow() uses.
    m_content->addWidget(m_empty);
    // Created before this view connects to the store. Qt calls slots in the order they were
    // connected, so the model has reloaded by the time follow() reads its row count.
    m_model = new StashListModel(m_store, this);
    m_list = new QListView(m_content);
    m_list->setObjectName("stashList");
    m_list->setModel(m_model);
    m_list->setItemDelegate(new StashRowDelegate(m_store, *m_model, *m_list, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Qt's own selection is off because the store holds the chosen stash; a second selection here
    // could disagree with it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setContentsMargins(0, 8, 0, 8);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_content->addWidget(m_list);
    column->addWidget(m_content, 1);

    connect(m_saveStash, &QPushButton::clicked, this, [this] { m_store.setIsNewStashSheetPresented(true); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) m_store.selectStash(m_model->stash(index.row()).id);
    });
    // Keyboard movement goes through the store as clicks do. The selected row is looked up by id
    // each time, and there is none when nothing is chosen or the id is not in the model.
    StoreRowKeyNavigation::install(
        *m_list, {.selectedRow = [this]() -> std::optional<int> {
                      const auto id = m_store.selectedStashID();
                      return id ? m_model->rowOf(*id) : std::nullopt;
                  },
                  .selectableCount = [this] { return m_model->rowCount(); },
                  .select = [this](int row) { m_store.selectStash(m_model->stash(row).id); }});
    connect(m_list, &QListView::customContextMenuRequested, this, &StashListView::showContextMenu);
    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::selectedStashIDChanged}) {
        connect(&m_store, signal, this, &StashListView::follow);
    }
    m_dateTimer.setInterval(CommitListView::dateRefreshMilliseconds);
    // Repainting is enough: the delegate works out the date text while painting, so the model
    // needn't change.
    connect(&m_dateTimer, &QTimer::timeout, m_list->viewport(), qOverload<>(&QWidget::update));
    m_dateTimer.start();
    // Sets the button and page for the stashes the model loaded in its constructor, before any
    // signal arrives.
    follow();
}

void StashListView::follow() {
    const auto repository = m_store.activeRepository();
    // Needs an active repository with at least one changed file; otherwise there is nothing to
    // stash.
    m_saveStash->setEnabled(repository && !repository->workingCopyFiles.isEmpty());
    m_content->setCurrentIndex(m_model->rowCount() == 0 ? 0 : 1);
    // A new selection changes no model data, so the view wouldn't repaint by itself and the
    // highlight would stay on the old card.
    m_list->viewport()->update();
}

void StashListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_store.loadDetailsForSelectedStash();
}

void StashListView::showContextMenu(const QPoint& position) {
    const QModelIndex index = m_list->indexAt(position);
    // A right click below the last row opens no menu.
    if (!index.isValid()) return;
    // A copy, since the model may reload while the menu or the drop dialog is open, which would
    // leave a reference or row number pointing elsewhere.
    const StashEntry stash = m_model->stash(index.row());
    auto* menu = new QMenu(this);
    menu->setObjectName("stashContextMenu");
    // popup() returns at once, so the menu lives on the heap and is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Apply Stash"), this, [this, stash] { m_store.applyStash(stash, false); });
    menu->addAction(QStringLiteral("Pop Stash"), this, [this, stash] { m_store.applyStash(stash, true); });
    menu->addSeparator();
    QAction* drop = menu->addAction(QStringLiteral("Drop Stash"), this,
                                    [this, stash] { DropStashDialog::ask(m_store, stash, this); });
    drop->setObjectName("destructiveAction");
    // An item view reports the position in viewport coordinates, so the viewport has to do the
    // mapping.
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void StashListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    painter.fillRect(rect(), window);
    // Laid over the opaque window color, the base color counts for 45%: a channel of 200 under 255
    // gives about 225. The list fills no background, so this shows between the cards.
    painter.fillRect(rect(), KelvoTheme::withOpacity(palette().color(QPalette::Base), 0.45));
}
