/*
 * Declares a row painter that also handles the mouse: a click inside untrackRect comes out as
 * untrackClicked with the row's pattern, and the receiver does the untracking.
 */
#pragma once

#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one tracked LFS pattern on a rounded row, with an "Untrack" link at its end.
class LFSPatternRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit LFSPatternRowDelegate(const RecordListModel<QString>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect untrackRect(const QStyleOptionViewItem& option) const;

signals:
    void untrackClicked(const QString& pattern);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Held by reference, not copied, so painting and clicks read the records as they are at that
    // moment.
    const RecordListModel<QString>& m_model;
};
