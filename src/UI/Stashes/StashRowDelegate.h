#pragma once

#include "Core/Models/RefModels.h"

#include <QFont>
#include <QStyledItemDelegate>

class QListView;
class StashListModel;
class WorkspaceStore;

// Paints one stash as a card: its ref name and relative date, its message on up to two lines, and the
// branch it was made on with its file count once the files are loaded. The chosen stash is highlighted.
class StashRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    StashRowDelegate(WorkspaceStore& store, const StashListModel& model, const QListView& view,
                     QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The third line: the branch, then " · " and "<n> file(s)" once the files are known.
    static QString detailText(const StashEntry& stash);
    // "  ·  3 file(s)", kept whole after a branch shortened to fit; empty without files.
    static QString fileCountText(const StashEntry& stash);

private:
    // The message's lines at the card's width, at most two, the second cut with an ellipsis.
    QStringList messageLines(const QString& message, qreal width, const QFont& font) const;
    qreal cardWidth() const;

    WorkspaceStore& m_store;
    const StashListModel& m_model;
    const QListView& m_view;
    QFont m_refFont;
    QFont m_dateFont;
    QFont m_messageFont;
    QFont m_selectedMessageFont;
    QFont m_detailFont;
};
