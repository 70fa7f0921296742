#pragma once

#include <QStyledItemDelegate>

class ReviewFileListModel;

// One changed file of the review: status badge, file name over its folder, the comment count when the file
// has comments, and its added and removed line counts when above zero. Inset list rows; a selected row is
// a faint accent card.
class ReviewFileRowDelegate final : public QStyledItemDelegate {
public:
    ReviewFileRowDelegate(const ReviewFileListModel& model, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ReviewFileListModel& m_model;
};
