#pragma once

#include <QStyledItemDelegate>

class CILogModel;

// Paints one log row: the line number (10 points, tertiary, right-aligned in 40 points) and the line at
// 11.5 points monospaced, coral for error lines, orange for warnings. Every row has the height of one line
// and the width of the longest shown line, so the list scrolls sideways instead of wrapping.
class CILogRowDelegate final : public QStyledItemDelegate {
public:
    CILogRowDelegate(const CILogModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CILogModel& m_model;
    QFont m_numberFont;
    QFont m_lineFont;
};
