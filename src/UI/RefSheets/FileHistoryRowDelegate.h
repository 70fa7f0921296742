#pragma once

#include "Core/Models/CommitModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one commit of a file's history: the short SHA on an accent tint, the subject over the author and
// date, and a "Jump to Commit" button, whose click asks to show that commit in the history.
class FileHistoryRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    FileHistoryRowDelegate(const RecordListModel<Commit>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect jumpButtonRect(const QStyleOptionViewItem& option) const;

signals:
    void jumpRequested(const Commit& commit);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const RecordListModel<Commit>& m_model;
};
