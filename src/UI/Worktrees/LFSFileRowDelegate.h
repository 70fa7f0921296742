#pragma once

#include "Core/Models/WorktreeLFSBisectModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QStyledItemDelegate>

// Paints one file stored in Git LFS on a rounded row: whether its content is here (a check) or only its
// pointer (a download symbol), its path with the middle elided, and its size when git-lfs gave one.
class LFSFileRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int rowHeight = 30;

    explicit LFSFileRowDelegate(const RecordListModel<GitLFSFile>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RecordListModel<GitLFSFile>& m_model;
};
