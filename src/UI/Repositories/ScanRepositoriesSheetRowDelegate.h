#pragma once

#include <QStyledItemDelegate>

// Paints one hit of the scan sheet: check mark, name, branch pill, subfolder pill, relative path and the
// "Already Added" or "Level" badge, on a rounded card that shows whether the hit is selected.
class ScanRepositoriesSheetRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 48;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
