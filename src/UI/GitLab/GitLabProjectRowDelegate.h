#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class GitLabProjectListModel;

// Paints one GitLab project of the library's tab as a card: its visibility symbol, path, visibility and
// "Cloned" badges, description, default branch, and a trailing "Open Local" (a local copy exists),
// "Clone" or cloning indicator. A click on that button is reported with the row.
class GitLabProjectRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GitLabProjectRowDelegate(const GitLabProjectListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the trailing button of a row in `rowRect` lies.
    QRectF buttonRect(const QRectF& rowRect, int row) const;
    static QString buttonTitle(bool hasLocalCopy, bool isCloning);

signals:
    void buttonClicked(int row);

private:
    const GitLabProjectListModel& m_model;
    QFont m_titleFont;
    QFont m_badgeFont;
    QFont m_clonedFont;
    QFont m_descriptionFont;
    QFont m_branchFont;
    QFont m_buttonFont;
};
