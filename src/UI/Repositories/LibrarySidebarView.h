#pragma once

#include "UI/Repositories/LibrarySidebarDelegate.h"

#include <QListView>
#include <QUuid>

#include <optional>

class LibrarySidebarModel;
class QMenu;
class WorkspaceStore;

// The library's left column: the four library filters with their counts, the folders (sortable, reorderable
// by drag, drop targets for repositories, each with its right-click menu) and the GitHub service. Choosing a
// row sets the store's library filter; everything else is a store operation or a store flag.
class LibrarySidebarView final : public QListView {
    Q_OBJECT

public:
    // The drag payload of a folder row being reordered; repositories travel as plain UUID text.
    static constexpr char folderMimeType[] = "application/x-kelvogit-folder-id";

    explicit LibrarySidebarView(WorkspaceStore& store, QWidget* parent = nullptr);

    LibrarySidebarModel& sidebarModel() const { return *m_model; }
    // The folder row a repository drag is over; none when no drag is over a folder row.
    const std::optional<QUuid>& hoveredFolderID() const { return m_hoveredFolderID; }

    // Built afresh for each opening; the caller owns them.
    QMenu* folderMenu(int row);
    QMenu* folderSortMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void setHoveredFolderID(const std::optional<QUuid>& id);
    // Where a dragged folder would land, as a position in the displayed order; -1 outside the folder rows.
    int folderInsertionPosition(const QPoint& point) const;
    void startFolderDrag(int row);
    // The Folders header's button under `point`, if any.
    std::optional<LibrarySidebarDelegate::HeaderButton> headerButtonAt(const QPoint& point) const;
    void pressHeaderButton(LibrarySidebarDelegate::HeaderButton button, const QPoint& point);

    WorkspaceStore& m_store;
    LibrarySidebarModel* m_model;
    LibrarySidebarDelegate* m_delegate;
    std::optional<QUuid> m_hoveredFolderID;
    int m_folderInsertionPosition = -1;
    std::optional<QPoint> m_pressPosition;
};
