#pragma once

#include "Core/Models/CommitModels.h"

#include <QFont>
#include <QRectF>
#include <QStyledItemDelegate>

class CommitListModel;
class WorkspaceStore;

// Paints one history row from its commit: the graph column, then a card with the ref pills, the subject
// and a line of avatar, author, relative date, signature badge and short SHA. The selected commit's card
// is highlighted. Rows are 70 high with ref pills and 54 without (more only when the fonts need it). All
// texts from the repository are drawn as plain text. The model's load-more row is painted as a button.
// Nothing in a row overlaps at any width: the graph's lanes close up past their share of the row, and a
// narrow meta line gives way in a set order (the author shortened with "…", then dropped, then the
// signature badge, the date, the avatar and the short SHA), never cutting a date or a SHA.
class CommitRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Where a row's parts lie, for painting and for tooltips.
    struct Layout {
        qreal laneSpacing = 0;
        QRectF graph;
        QRectF card;
        QRectF pills;      // empty without ref badges
        QRectF subject;
        QRectF avatar;     // empty where the meta line has no room for it, like the parts below
        QRectF author;
        QRectF date;
        QRectF signature;  // empty for an unsigned commit
        QRectF sha;
    };

    CommitRowDelegate(WorkspaceStore& store, const CommitListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    Layout layout(const QRectF& row, const Commit& commit, int totalLanes) const;
    int rowHeight(bool hasRefBadges) const;
    int loadMoreRowHeight() const;
    // The button in the load-more row.
    QRectF loadMoreButton(const QRectF& row) const;

    // "Verified", "Bad Signature", ... and, with a signer, " · " and the signer.
    static QString signatureTooltip(const Commit& commit);
    // The colour the rows stand on, which also fills the gap around each graph dot.
    static QColor columnBackground(const QPalette& palette);

private:
    QString dateText(const Commit& commit) const;
    void layoutMetaLine(Layout& parts, const Commit& commit, const QRectF& line) const;
    void paintLoadMore(QPainter& painter, const QRectF& row, const QPalette& palette) const;

    WorkspaceStore& m_store;
    const CommitListModel& m_model;
    QFont m_subjectFont;
    QFont m_selectedSubjectFont;
    QFont m_initialsFont;
    QFont m_authorFont;
    QFont m_dateFont;
    QFont m_shaFont;
    QFont m_loadMoreFont;
    qreal m_pillHeight;
    qreal m_subjectHeight;
    qreal m_metaHeight;
};
