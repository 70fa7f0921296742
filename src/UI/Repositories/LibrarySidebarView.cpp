/*
 * Shows the sidebar's rows and turns clicks, tooltips and drags on them into store calls. A left
 * click counts on release: the folder header's buttons are tried first, then the row under the
 * pointer sets the library filter. A press that travels far enough stops being a click and, on a
 * folder row, starts a reorder drag. Incoming drags keep one of two marks, the hovered folder for
 * a repository or an insertion position for a folder. The folder drop and paintEvent both rely on
 * the position left by the last move event.
 */
#include "UI/Repositories/LibrarySidebarView.h"

#include "Core/Models/CanonicalUuid.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/Repositories/FolderContextMenu.h"
#include "UI/Repositories/LibrarySidebarModel.h"
#include "UI/Repositories/PaintedListSetup.h"
#include "UI/Support/PlainToolTip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

using Kind = LibrarySidebarRow::Kind;

// Members are initialised in the order the class declares them, and the delegate is given
// *m_model, so m_model must stay declared before m_delegate.
LibrarySidebarView::LibrarySidebarView(WorkspaceStore& store, QWidget* parent)
    : QListView(parent), m_store(store), m_model(new LibrarySidebarModel(store, this)),
      m_delegate(new LibrarySidebarDelegate(*m_model, this)) {
    setObjectName("librarySidebar");
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUpPaintedList(*this);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // These bounds hold only until a host sets its own: RepositoriesLibraryView fixes the width at
    // 250, which replaces both.
    setMinimumWidth(220);
    setMaximumWidth(300);
}

// `row` must be a folder row, because its folder is dereferenced unchecked. The folder is copied
// into the callbacks, so they stay valid when the model rebuilds its rows while the menu is open.
// They act on the folder as it was at opening time, and the store must outlive the menu.
QMenu* LibrarySidebarView::folderMenu(int row) {
    const LibrarySidebarRow& entry = m_model->row(row);
    const LogicalFolder folder = *entry.folder;
    WorkspaceStore& store = m_store;
    FolderContextMenu::Callbacks callbacks{
        .onBatchFetch = [&store, folder] { store.batchFetchFolder(folder); },
        .onBatchPullClean = [&store, folder] { store.batchPullCleanReposInFolder(folder); },
        .onOpenAllInTabs = [&store, folder] { store.openAllReposInFolderAsTabs(folder); },
        .onBatchBranch = [&store, folder] { store.setBatchBranchTargetFolder(folder); },
        .onEdit = [&store, folder] { store.setEditingFolder(folder); },
        .onSelectTint = [&store, id = folder.id](FolderTint tint) { store.updateLogicalFolderTint(id, tint); },
        .onSelectSymbol = [&store, id = folder.id](const QString& symbol) { store.updateLogicalFolderSymbol(id, symbol); },
        .onMoveUp = [&store, id = folder.id] { store.moveLogicalFolder(id, -1); },
        .onMoveDown = [&store, id = folder.id] { store.moveLogicalFolder(id, 1); },
        .onDelete = [&store, id = folder.id] { store.deleteLogicalFolder(id); },
    };
    // The ends of the list cannot move outward: with three folders, position 0 only moves down and
    // position 2 only moves up. A single folder gets neither.
    const FolderContextMenu::Options options{.canMoveUp = entry.folderPosition > 0,
                                             .canMoveDown = entry.folderPosition < m_model->folderCount() - 1};
    return FolderContextMenu::build(folder, options, callbacks, this);
}

// The check mark is set once, from the store's order at the time of building, so a menu kept for a
// second opening could show an outdated choice.
QMenu* LibrarySidebarView::folderSortMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("folderSortMenu");
    for (const FolderSortOrder order : allFolderSortOrders()) {
        QAction* action = menu->addAction(rawValue(order), [this, order] { m_store.setFolderSortOrder(order); });
        action->setCheckable(true);
        action->setChecked(order == m_store.folderSortOrder());
    }
    return menu;
}

// The button rectangles are worked out from the header's current visualRect on each call. `point`
// must therefore be in viewport coordinates, as mouse and help events deliver it.
std::optional<LibrarySidebarDelegate::HeaderButton> LibrarySidebarView::headerButtonAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !m_model->row(index.row()).isFoldersHeader) return std::nullopt;
    for (const auto& button : LibrarySidebarDelegate::headerButtons(visualRect(index), m_model->folderControls()))
        if (button.rect.contains(point)) return button.button;
    return std::nullopt;
}

void LibrarySidebarView::pressHeaderButton(LibrarySidebarDelegate::HeaderButton button, const QPoint& point) {
    switch (button) {
    case LibrarySidebarDelegate::HeaderButton::sortMenu: {
        QMenu* menu = folderSortMenu();
        // popup() returns at once, so the menu cannot be deleted here; the attribute lets Qt
        // delete it when it closes. Without it, each opening would leave another menu parented to
        // this view.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(point));
        break;
    }
    case LibrarySidebarDelegate::HeaderButton::autoGroup: m_store.setIsAutoGroupSheetPresented(true); break;
    case LibrarySidebarDelegate::HeaderButton::newFolder: m_store.setIsNewFolderSheetPresented(true); break;
    }
}

// Tooltip requests are answered here and never passed to QListView; other events go to the base
// class untouched.
bool LibrarySidebarView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString tip;
    if (const auto button = headerButtonAt(help->pos())) {
        switch (*button) {
        case LibrarySidebarDelegate::HeaderButton::sortMenu:
            tip = "Sort Folders (" + rawValue(m_store.folderSortOrder()) +
                  QStringLiteral(") \u00B7 Drag folders to reorder manually");
            break;
        case LibrarySidebarDelegate::HeaderButton::autoGroup:
            tip = QStringLiteral("Auto-Group Repositories by Folder or Name Prefix\u2026");
            break;
        case LibrarySidebarDelegate::HeaderButton::newFolder: tip = QStringLiteral("New Folder"); break;
        }
    }
    // An empty tip means the pointer is over no header button, so a tip still showing from one is
    // taken down.
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), plainToolTip(tip), viewport());
    return true;
}

// The base class is not called, which keeps Qt's own selection and drag handling out of the way.
// Only a left press is remembered; mouseMoveEvent and mouseReleaseEvent decide what it becomes.
void LibrarySidebarView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressPosition = event->position().toPoint();
    event->accept();
}

void LibrarySidebarView::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on for painted lists, so moves also arrive with no button held.
    if (!(event->buttons() & Qt::LeftButton) || !m_pressPosition) return;
    if ((event->position().toPoint() - *m_pressPosition).manhattanLength() < QApplication::startDragDistance()) return;
    // The row comes from the press position, not the current one, as the pointer may already have
    // crossed into the next row. The press is cleared before the drag starts, and for rows that
    // cannot be dragged too, so the coming release is no click.
    const QModelIndex index = indexAt(*m_pressPosition);
    m_pressPosition.reset();
    if (index.isValid() && m_model->row(index.row()).kind == Kind::folder) startFolderDrag(index.row());
}

void LibrarySidebarView::mouseReleaseEvent(QMouseEvent* event) {
    // Must be read before the reset below. Releasing another button while the left one is held
    // also forgets the press, so the later left release does nothing.
    const bool wasClick = event->button() == Qt::LeftButton && m_pressPosition.has_value();
    m_pressPosition.reset();
    event->accept();
    if (!wasClick) return;
    const QPoint point = event->position().toPoint();
    if (const auto button = headerButtonAt(point)) return pressHeaderButton(*button, point);
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return;
    const LibrarySidebarRow& row = m_model->row(index.row());
    // Group headers carry no filter to choose, so a click on one outside its buttons is ignored.
    if (row.kind != Kind::header) m_store.setLibraryFilter(row.filter);
}

void LibrarySidebarView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || m_model->row(index.row()).kind != Kind::folder) return;
    QMenu* menu = folderMenu(index.row());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// Sends the folder's id as Latin-1 text under the private MIME type, which dropEvent parses back.
// The drag object takes ownership of the data, and Qt deletes the drag once it is over. exec()
// does not return until the drag ends.
void LibrarySidebarView::startFolderDrag(int row) {
    auto* data = new QMimeData;
    data->setData(folderMimeType, CanonicalUuid::toText(m_model->row(row).folder->id).toLatin1());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(viewport()->grab(visualRect(m_model->index(row))));
    drag->exec(Qt::MoveAction);
}

// The upper half of a row means before that folder, the lower half after it. Over the folder at
// position 2, a point above or at the centre gives 2 and one below it gives 3. Positions thus run
// from 0 to the folder count, and a list without folders gives -1.
int LibrarySidebarView::folderInsertionPosition(const QPoint& point) const {
    int first = -1;
    int last = -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->row(row).kind != Kind::folder) continue;
        if (first < 0) first = row;
        last = row;
    }
    if (first < 0) return -1;
    if (point.y() < visualRect(m_model->index(first)).top()) return -1;
    if (point.y() > visualRect(m_model->index(last)).bottom()) return -1;
    for (int row = first; row <= last; ++row) {
        const QRect rect = visualRect(m_model->index(row));
        if (point.y() <= rect.bottom()) return m_model->row(row).folderPosition + (point.y() > rect.center().y() ? 1 : 0);
    }
    return m_model->folderCount();
}

void LibrarySidebarView::setHoveredFolderID(const std::optional<QUuid>& id) {
    // Move events come in quick succession during a drag; returning early spares a repaint while
    // the pointer stays on the same folder.
    if (m_hoveredFolderID == id) return;
    m_hoveredFolderID = id;
    m_delegate->setDropTargetFolderID(id);
    viewport()->update();
}

void LibrarySidebarView::dragEnterEvent(QDragEnterEvent* event) {
    // The position is not looked at yet: refusing here would stop move events from arriving, and
    // dragMoveEvent is what accepts or refuses by row.
    if (event->mimeData()->hasText() || event->mimeData()->hasFormat(folderMimeType)) event->acceptProposedAction();
    else event->ignore();
}

void LibrarySidebarView::dragMoveEvent(QDragMoveEvent* event) {
    const QPoint point = event->position().toPoint();
    // The folder type is tested first, so a folder drag never marks a folder as the target for a
    // repository.
    if (event->mimeData()->hasFormat(folderMimeType)) {
        m_folderInsertionPosition = folderInsertionPosition(point);
        viewport()->update();
        if (m_folderInsertionPosition >= 0) event->acceptProposedAction();
        else event->ignore();
        return;
    }
    const QModelIndex index = indexAt(point);
    const bool overFolder = index.isValid() && m_model->row(index.row()).kind == Kind::folder;
    setHoveredFolderID(overFolder ? std::optional(m_model->row(index.row()).folder->id) : std::nullopt);
    if (overFolder && event->mimeData()->hasText()) event->acceptProposedAction();
    else event->ignore();
}

void LibrarySidebarView::dragLeaveEvent(QDragLeaveEvent* event) {
    setHoveredFolderID(std::nullopt);
    m_folderInsertionPosition = -1;
    viewport()->update();
    event->accept();
}

void LibrarySidebarView::dropEvent(QDropEvent* event) {
    const QPoint point = event->position().toPoint();
    setHoveredFolderID(std::nullopt);
    // Copied before the reset, since the drop below still needs it. Both marks are cleared up
    // front so that every way out leaves no highlight or line behind.
    const int insertion = m_folderInsertionPosition;
    m_folderInsertionPosition = -1;
    viewport()->update();

    if (event->mimeData()->hasFormat(folderMimeType)) {
        const auto folderID = CanonicalUuid::fromText(QString::fromLatin1(event->mimeData()->data(folderMimeType)));
        const int from = folderID ? m_model->row(m_model->rowOfFolder(*folderID)).folderPosition : -1;
        if (from < 0 || insertion < 0) return event->ignore();
        event->acceptProposedAction();
        // The insertion position counts the folder being moved as still in place, so two values
        // mean no change. A folder at 2 dropped at 2 (before itself) or 3 (after itself) stays,
        // while 4 puts it behind its next neighbour.
        if (insertion != from && insertion != from + 1) m_store.moveLogicalFolders({from}, insertion);
        return;
    }
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || m_model->row(index.row()).kind != Kind::folder) return event->ignore();
    // Only the first item counts; text that is no UUID is refused.
    const QString first = event->mimeData()->text().section(QLatin1Char('\n'), 0, 0).trimmed();
    const auto repositoryID = CanonicalUuid::fromText(first);
    if (!repositoryID) return event->ignore();
    event->acceptProposedAction();
    m_store.assignRepository(*repositoryID, m_model->row(index.row()).folder->id);
}

void LibrarySidebarView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (m_folderInsertionPosition < 0) return;
    // The line where a dragged folder would land.
    int y = -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const LibrarySidebarRow& entry = m_model->row(row);
        if (entry.kind != Kind::folder) continue;
        const QRect rect = visualRect(m_model->index(row));
        // Normally the folder before the gap sets its bottom edge first and the one after it then
        // replaces that with its own top. At the very end only the first exists: with three
        // folders, position 3 draws at the bottom of the folder at position 2.
        if (entry.folderPosition == m_folderInsertionPosition) y = rect.top();
        else if (entry.folderPosition == m_folderInsertionPosition - 1) y = rect.bottom();
    }
    // Also covers an edge scrolled above the viewport, whose coordinate is negative.
    if (y < 0) return;
    QPainter painter(viewport());
    painter.setPen(QPen(StandardColors::accent(palette()), 2));
    painter.drawLine(QPoint(12, y), QPoint(viewport()->width() - 12, y));
}
