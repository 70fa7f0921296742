#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class MergeRequestListModel;
class QListView;

// Paints one merge request: its state symbol, its title on up to two lines with a "Draft" badge, and
// "!iid · @author" with its branches cut in the middle. The selected one sits on a faint orange card.
class MergeRequestRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    MergeRequestRowDelegate(const MergeRequestListModel& model, const QListView& view, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The title's lines at `width`, at most two, the second cut with an ellipsis.
    QStringList titleLines(const QString& title, qreal width) const;
    qreal titleWidth(bool isDraft) const;

    const MergeRequestListModel& m_model;
    const QListView& m_view;
    QFont m_titleFont;
    QFont m_badgeFont;
    QFont m_iidFont;
    QFont m_authorFont;
    QFont m_branchFont;
};
