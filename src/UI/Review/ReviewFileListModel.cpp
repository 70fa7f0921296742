/*
 * Keeps the changed files as list rows and a comment count for each row, matched by path. Both
 * setters end in the same recount, so files and comments may arrive in either order. A new file
 * list resets the model, while new comments only report the existing rows as changed.
 */
#include "UI/Review/ReviewFileListModel.h"

#include "UI/Support/PlainToolTip.h"

#include <QHash>

void ReviewFileListModel::setFiles(const QList<PRChangedFile>& files) {
    if (files == m_files) return;
    beginResetModel();
    m_files = files;
    countComments();
    endResetModel();
}

void ReviewFileListModel::setComments(const QList<PRReviewComment>& comments) {
    if (comments == m_comments) return;
    m_comments = comments;
    countComments();
    if (!m_files.isEmpty()) emit dataChanged(index(0), index(int(m_files.size()) - 1));
}

void ReviewFileListModel::countComments() {
    // Tallied by path first, then read once per file: comments on a.cpp, a.cpp and b.cpp give the
    // rows a.cpp and c.cpp the counts 2 and 0.
    QHash<QString, int> perPath;
    for (const PRReviewComment& comment : m_comments) ++perPath[comment.path];
    m_commentCounts.clear();
    for (const PRChangedFile& file : m_files) m_commentCounts.append(perPath.value(file.filename));
}

int ReviewFileListModel::rowOf(const QString& filename) const {
    for (int row = 0; row < m_files.size(); ++row)
        if (m_files[row].filename == filename) return row;
    return -1;
}

QVariant ReviewFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_files.size()) return {};
    const PRChangedFile& file = m_files[index.row()];
    switch (role) {
    case Qt::DisplayRole: return file.fileNameOnly();
    case Qt::ToolTipRole: return plainToolTip(file.filename);
    case Qt::AccessibleTextRole: return file.filename;
    default: return {};
    }
}
