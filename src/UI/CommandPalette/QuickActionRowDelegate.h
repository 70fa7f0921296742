#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Paints a row of the command palette (QuickActionListModel): the entry's symbol, its title over its
// subtitle, and at the right its shortcut on a key cap or else its category. The highlighted row lies on
// the accent colour with everything in white. Every row has one height. Sizes are design points.
class QuickActionRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit QuickActionRowDelegate(QObject* parent = nullptr);

    // The height of every row, the 2 points between rows included.
    int rowHeight() const { return m_rowHeight; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_shortcutFont;
    QFont m_categoryFont;
    int m_rowHeight;
};
