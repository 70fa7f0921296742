#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <QAbstractListModel>
#include <QList>

// The changed files of the review, one row each, with how many comments name each file. The counts are
// made once per list of comments.
class ReviewFileListModel final : public QAbstractListModel {
public:
    explicit ReviewFileListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setFiles(const QList<PRChangedFile>& files);
    void setComments(const QList<PRReviewComment>& comments);

    const PRChangedFile& fileAt(int row) const { return m_files[row]; }
    int commentCountAt(int row) const { return m_commentCounts.value(row); }
    int rowOf(const QString& filename) const;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_files.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void countComments();

    QList<PRChangedFile> m_files;
    QList<PRReviewComment> m_comments;
    QList<int> m_commentCounts;
};
