#pragma once

#include "Core/Models/CommitModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one commit that only one side of a comparison has: the short hash as an accent chip, the subject
// over the author and the date.
class CompareCommitRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int rowHeight = 42;

    explicit CompareCommitRowDelegate(const RecordListModel<Commit>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordListModel<Commit>& m_model;
};
