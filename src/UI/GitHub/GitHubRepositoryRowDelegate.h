#pragma once

#include <QStyledItemDelegate>

// Paints one GitHub repository of the library tab as a card: a lock or globe icon, the full name with its
// "Private"/"Public" badge (and "Cloned" when the library has it), the default branch and description, and
// the trailing "Open Local" or "Clone" button. A click on that button is reported; nothing else is.
class GitHubRepositoryRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the trailing button of a row is drawn.
    static QRect buttonRect(const QRect& rowRect, const QModelIndex& index);

signals:
    void buttonClicked(const QModelIndex& index);
};
