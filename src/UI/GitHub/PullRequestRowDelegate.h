#pragma once

#include <QStyledItemDelegate>

// Paints one pull request as a rounded card of three lines: state symbol, number, "Draft" badge and
// author; the title (two lines at most); head branch → base branch. The selected row is tinted with the
// accent colour.
class PullRequestRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
