#pragma once

#include "Core/Models/UndoIdentityModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one recorded action on one line: the kind as an accent capsule, the title over how undoing
// reverses it, the time of day, and on the first (newest) row only an "Undo Now" button.
class UndoActionRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 46;

    explicit UndoActionRowDelegate(const RecordListModel<GitUndoAction>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect undoButtonRect(const QStyleOptionViewItem& option) const;

signals:
    void undoNowClicked();

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const RecordListModel<GitUndoAction>& m_model;
};
