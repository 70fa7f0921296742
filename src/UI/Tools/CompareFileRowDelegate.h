#pragma once

#include "Core/Models/WorkingCopyModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one changed file of a comparison: its status badge, the file name over its folder (cut at the
// head), and its added and removed line counts where they are not zero. The chosen row is highlighted.
class CompareFileRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int rowHeight = 38;

    explicit CompareFileRowDelegate(const RecordListModel<FileChange>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordListModel<FileChange>& m_model;
};
