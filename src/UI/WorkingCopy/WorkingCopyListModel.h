#pragma once

#include "UI/WorkingCopy/WorkingCopyListRows.h"

#include <QAbstractListModel>

// The rows of the working-copy list over one copy of the active repository's files, taken when they
// change. rowCount and data only index into the rows built then; nothing is filtered or grouped again
// while painting.
class WorkingCopyListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Rebuilds the rows; a build that gives the same rows over the same files keeps the model as it is.
    void setContent(const QList<FileChange>& files, QStringView query, WorkingCopyListMode mode,
                    bool isStagedExpanded, bool isUnstagedExpanded);

    const QList<FileChange>& files() const { return m_files; }
    const WorkingCopyListRows& layout() const { return m_layout; }
    const WorkingCopyListRow& row(int index) const { return m_layout.rows[index]; }
    // The file of a file row; nullptr for any other row.
    const FileChange* file(int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The accessible text of each row: a file's path, a header's title or folder.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<FileChange> m_files;
    WorkingCopyListRows m_layout;
};
