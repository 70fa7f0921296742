#pragma once

#include "UI/Sidebar/RepoSidebarRows.h"
#include "UI/Sidebar/SidebarMenus.h"

#include <QListView>
#include <QPoint>

class RepoSidebarDelegate;
class RepoSidebarModel;
class WorkspaceStore;

// The sidebar's list: a click selects a row's destination, opens or closes a branch folder or remote group,
// or runs a section header's button; a right click opens the row's menu; a branch row drags its branch (the
// branch's id as upper-case UUID text) and takes a dropped branch as the question to merge or rebase. The
// list has no selection of its own: the store's `sidebarSelection` is drawn as selected.
class RepoSidebarListView final : public QListView {
    Q_OBJECT
public:
    RepoSidebarListView(WorkspaceStore& store, SidebarViewState& state, SidebarMenuServices services,
                        QWidget* parent = nullptr);

    RepoSidebarModel& sidebarModel() const { return *m_model; }
    // The context menu of a row as data; empty for rows without one.
    QList<SidebarMenuEntry> menuEntries(int row) const;
    // What a click at `position` (in the viewport) does.
    void activate(const QPoint& position);
    // The drop of `text` on a row: accepted (the store asks to merge or rebase) only onto a branch row, for
    // the id of another local branch of the active repository. Refused drops change nothing.
    bool dropText(int row, const QString& text);

signals:
    // The branch-folder or remote-group rows opened or closed.
    void expansionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setHoveredDropBranch(const std::optional<QUuid>& branchID);
    void runHeaderAction(int row, const QPoint& position);
    void toggle(QSet<QString>& expanded, const QString& key);
    QString ciInspectorTitle() const;

    WorkspaceStore& m_store;
    SidebarViewState& m_state;
    SidebarMenuServices m_services;
    RepoSidebarModel* m_model;
    RepoSidebarDelegate* m_delegate;
    QPoint m_pressPosition;
    int m_pressedRow = -1;
    bool m_dragStarted = false;
};
