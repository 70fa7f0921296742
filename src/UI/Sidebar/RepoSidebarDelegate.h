#pragma once

#include "UI/Sidebar/RepoSidebarRows.h"

#include <QStyledItemDelegate>

class WorkspaceStore;

// Paints every row of the sidebar list from the model's content: section headers with their icon buttons,
// the Workspace rows with their counts, CI rows, branch, remote, tag and submodule rows with the shared
// selected and drop-target look. It also tells where a header's buttons are and shows their tooltips.
class RepoSidebarDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The icon buttons of the section headers.
    enum class HeaderAction {
        stackedBranches,
        newBranch,
        addRemote,
        manageRemotes,
        manageSubmodules,
        refreshCI,
        openCIInspector,
    };
    struct HeaderButton {
        HeaderAction action;
        QString symbol;
        QString tooltip;
        QRectF rect;
    };

    RepoSidebarDelegate(WorkspaceStore& store, const SidebarViewState& state, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The buttons of a section header row laid out in `rowRect`, left to right.
    static QList<HeaderButton> headerButtons(const SidebarContent& content, SidebarRow::Section section,
                                             const QRect& rowRect);
    // The height of a row of that kind.
    static int rowHeight(const SidebarRow& row);
    // The indentation of the rows inside an open branch folder or remote group.
    static constexpr qreal childIndent = 16;

private:
    WorkspaceStore& m_store;
    const SidebarViewState& m_state;
};
