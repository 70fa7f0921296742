/*
 * Turns mouse, context-menu and drag events on the sidebar list into calls on the store. Events
 * are first resolved to a row index, and the model's row and content then say what that row stands
 * for. A left press is remembered and becomes either a click, handled by activate() on release, or
 * a drag of a branch, never both. Opening or closing a group changes the shared view state and has
 * to be followed by a model reload, while the drop highlight changes the same state but only needs
 * a repaint.
 */
#include "UI/Sidebar/RepoSidebarListView.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/Sidebar/RepoSidebarDelegate.h"
#include "UI/Sidebar/RepoSidebarModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

using Kind = SidebarRow::Kind;

}  // namespace

// The store and the view state are held by reference here and handed to the model and the delegate
// too, so both must outlive the list. The model and the delegate are children of the list, and Qt
// deletes them with it.
RepoSidebarListView::RepoSidebarListView(WorkspaceStore& store, SidebarViewState& state, SidebarMenuServices services,
                                         QWidget* parent)
    : QListView(parent),
      m_store(store),
      m_state(state),
      m_services(std::move(services)),
      m_model(new RepoSidebarModel(store, state, this)),
      m_delegate(new RepoSidebarDelegate(store, state, this)) {
    setObjectName(QStringLiteral("repoSidebarList"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    // With Qt's own selection switched off, a row cannot look selected for any reason but the
    // store's selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The selected look follows the store, not the list.
    connect(&m_store, &WorkspaceStore::sidebarSelectionChanged, viewport(), qOverload<>(&QWidget::update));
}

// For a GitLab repository called "app" this gives "GitLab CI — app".
QString RepoSidebarListView::ciInspectorTitle() const {
    const SidebarContent& content = m_model->content();
    return (content.ci ? content.ci->title : QString()) + QStringLiteral(" \u2014 ") + content.repository.name;
}

// QSet::remove() returns false when the key was absent, so one line flips the state. The key may
// be a reference into the model's content, which reload() can replace, so it must not be used
// after that call. The signal comes last so that listeners find the rows already rebuilt.
void RepoSidebarListView::toggle(QSet<QString>& expanded, const QString& key) {
    if (!expanded.remove(key)) expanded.insert(key);
    m_model->reload();
    emit expansionChanged();
}

// Lays the header's buttons out again for the row's current rectangle and runs the first one that
// contains the position. Both are in viewport coordinates. A click on the header beside the
// buttons does nothing.
void RepoSidebarListView::runHeaderAction(int row, const QPoint& position) {
    using Action = RepoSidebarDelegate::HeaderAction;
    // Header rows carry their section in `item`, stored there as an int by
    // RepoSidebarRows::rows().
    const auto section = SidebarRow::Section(m_model->row(row).item);
    const QRect rowRect = visualRect(m_model->index(row));
    for (const auto& button : RepoSidebarDelegate::headerButtons(m_model->content(), section, rowRect)) {
        if (!button.rect.contains(position)) continue;
        switch (button.action) {
        case Action::stackedBranches:
            m_store.openStackedBranchesSheet();
            break;
        case Action::newBranch:
            // From the header the new branch starts at the checked-out commit.
            m_store.setNewBranchStartPoint(QString());
            m_store.setIsNewBranchSheetPresented(true);
            break;
        case Action::addRemote:
        case Action::manageRemotes:
            m_store.setIsRemotesSheetPresented(true);
            break;
        case Action::manageSubmodules:
            m_store.setIsSubmodulesSheetPresented(true);
            m_store.refreshSubmoduleDetails();
            break;
        case Action::refreshCI:
            m_store.refreshSidebarCIStatus();
            break;
        case Action::openCIInspector:
            m_store.openCIInspector(std::nullopt, ciInspectorTitle());
            break;
        }
        return;
    }
}

// Rows with a destination are settled first and only change the store's selection. The rest are
// handled by kind, and kinds that are not listed, such as the CI loading row, ignore the click.
void RepoSidebarListView::activate(const QPoint& position) {
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) return;
    const int rowIndex = index.row();
    const SidebarRow& row = m_model->row(rowIndex);
    const SidebarContent& content = m_model->content();
    if (const auto destination = RepoSidebarRows::destination(content, row)) {
        m_store.setSidebarSelection(*destination);
        return;
    }
    switch (row.kind) {
    case Kind::sectionHeader: runHeaderAction(rowIndex, position); break;
    case Kind::branchFolder: toggle(m_state.expandedBranchFolders, content.branchFolders[row.group].prefix); break;
    case Kind::remoteGroup: toggle(m_state.expandedRemotes, content.remoteGroups[row.group].remoteName); break;
    case Kind::addRemote: m_store.setIsRemotesSheetPresented(true); break;
    case Kind::ciEmpty: m_store.openCIInspector(std::nullopt, ciInspectorTitle()); break;
    // Reading `content.ci` without a check relies on rows() adding CI run rows only when the CI
    // state is present.
    case Kind::ciRun: m_store.openSidebarCIRun(content.ci->runs[row.item]); break;
    default: break;
    }
}

QList<SidebarMenuEntry> RepoSidebarListView::menuEntries(int rowIndex) const {
    // contextMenuEvent() passes -1 for a click below the last row, and this check turns that into
    // an empty menu.
    if (rowIndex < 0 || rowIndex >= m_model->rowCount()) return {};
    const SidebarRow& row = m_model->row(rowIndex);
    const SidebarContent& content = m_model->content();
    const QString& current = content.repository.currentBranch;
    switch (row.kind) {
    case Kind::branch:
        return SidebarMenus::branchMenu(m_store, m_services, m_model->branch(row), current, content.repository.branches);
    case Kind::remoteBranch:
        return SidebarMenus::remoteBranchMenu(m_store, m_services, content.remoteGroups[row.group].remoteName,
                                              m_model->branch(row), current);
    case Kind::remoteGroup: return SidebarMenus::remoteGroupMenu(m_store, m_services, content.remoteGroups[row.group]);
    case Kind::tag: return SidebarMenus::tagMenu(m_store, content.repository.tags[row.item], current);
    case Kind::submodule: return SidebarMenus::submoduleMenu(m_store);
    case Kind::ciRun: return SidebarMenus::ciRunMenu(m_store, m_services, content.ci->runs[row.item]);
    default: return {};
    }
}

bool RepoSidebarListView::dropText(int rowIndex, const QString& text) {
    if (rowIndex < 0 || rowIndex >= m_model->rowCount() || text.isEmpty()) return false;
    const SidebarRow& row = m_model->row(rowIndex);
    if (row.kind != Kind::branch) return false;
    // The branch is copied because model.branch() returns a reference into the content, which
    // would dangle if a store signal made the model reload during the drop.
    const Branch target = m_model->branch(row);
    return m_store.dropBranch(text, target);
}

// The base class is not called, so the view's own press handling does not run. Any button but the
// left, or a press outside the rows, stores -1, which rules out both a click and a drag.
void RepoSidebarListView::mousePressEvent(QMouseEvent* event) {
    m_pressPosition = event->position().toPoint();
    const QModelIndex index = indexAt(m_pressPosition);
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    m_dragStarted = false;
    event->accept();
}

void RepoSidebarListView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressedRow < 0 || m_dragStarted || !(event->buttons() & Qt::LeftButton)) return;
    // The distance is the sum of both axes: with a start distance of 10, a move by (6, 3) counts 9
    // and still waits, while (6, 4) counts 10 and starts the drag.
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance()) return;
    const SidebarRow& row = m_model->row(m_pressedRow);
    if (row.kind != Kind::branch) return;
    // Set before exec(), which does not return until the drag ends, so that move events arriving
    // meanwhile cannot start a second drag and a release is not taken for a click.
    m_dragStarted = true;
    auto* mime = new QMimeData;
    mime->setText(m_model->branch(row).id.toString(QUuid::WithoutBraces).toUpper());
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data.
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    m_pressedRow = -1;
}

void RepoSidebarListView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    // A click counts only when press and release fall on the same row, so sliding off a row
    // cancels it. The release position is the one that picks a header button.
    if (!m_dragStarted && m_pressedRow >= 0 && index.isValid() && index.row() == m_pressedRow) activate(position);
    m_pressedRow = -1;
    event->accept();
}

void RepoSidebarListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click is one more click: on a folder it closes what the first opened.
    mousePressEvent(event);
}

void RepoSidebarListView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    const QList<SidebarMenuEntry> entries = menuEntries(index.isValid() ? index.row() : -1);
    if (entries.isEmpty()) return;
    QMenu* menu = SidebarMenuEntries::toMenu(entries, this);
    // popup() returns at once, so the menu has to delete itself on closing; otherwise each right
    // click would leave one more child on the list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void RepoSidebarListView::setHoveredDropBranch(const std::optional<QUuid>& branchID) {
    // Move events arrive continuously during a drag, so an unchanged branch returns early without
    // a repaint.
    if (m_state.hoveredDropBranchID == branchID) return;
    m_state.hoveredDropBranchID = branchID;
    viewport()->update();
}

void RepoSidebarListView::dragEnterEvent(QDragEnterEvent* event) {
    // Any text is let in here because the row is judged in dragMoveEvent(); Qt sends no move
    // events to a widget that ignored the enter.
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// Checks only that text is over a branch row and highlights it. Whether the text names a branch
// that may be dropped there is left to dropText().
void RepoSidebarListView::dragMoveEvent(QDragMoveEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->mimeData()->hasText() && index.isValid() && m_model->row(index.row()).kind == Kind::branch) {
        setHoveredDropBranch(m_model->branch(m_model->row(index.row())).id);
        event->acceptProposedAction();
        return;
    }
    setHoveredDropBranch(std::nullopt);
    event->ignore();
}

void RepoSidebarListView::dragLeaveEvent(QDragLeaveEvent* event) {
    setHoveredDropBranch(std::nullopt);
    event->accept();
}

void RepoSidebarListView::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so the highlight has to be cleared here as well.
    setHoveredDropBranch(std::nullopt);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && dropText(index.row(), event->mimeData()->text())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}
