#pragma once

#include "Core/Models/WorktreeLFSBisectModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints one worktree on a rounded card: a house for the main one, the branch (or "(detached)") with its
// short hash and the Main and Locked badges, the path below, and the Open Tab, Show in File Manager and
// (where allowed) Remove buttons.
class WorktreeRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { openTab, reveal, remove };

    static constexpr int rowHeight = 54;

    // `canRemove` tells which worktrees get a remove button.
    WorktreeRowDelegate(const RecordListModel<WorktreeItem>& model, std::function<bool(const WorktreeItem&)> canRemove,
                        QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // None for a button the row does not have.
    std::optional<QRect> buttonRect(const QStyleOptionViewItem& option, const WorktreeItem& worktree,
                                    Button button) const;

signals:
    void buttonClicked(const WorktreeItem& worktree, WorktreeRowDelegate::Button button);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const RecordListModel<WorktreeItem>& m_model;
    std::function<bool(const WorktreeItem&)> m_canRemove;
};
