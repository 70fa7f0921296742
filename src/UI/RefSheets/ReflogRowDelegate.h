#pragma once

#include "Core/Models/RefModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one reflog entry on one line: selector, action capsule, message, short SHA, how long ago, and a
// "Restore" menu button. A click on that button asks for the restore menu of the row's entry.
class ReflogRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    ReflogRowDelegate(const RecordListModel<ReflogEntry>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the row's "Restore" button is drawn.
    QRect restoreButtonRect(const QStyleOptionViewItem& option) const;

signals:
    // The menu opens under the button, at `globalBelowButton`.
    void restoreRequested(const ReflogEntry& entry, const QPoint& globalBelowButton);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const RecordListModel<ReflogEntry>& m_model;
};
