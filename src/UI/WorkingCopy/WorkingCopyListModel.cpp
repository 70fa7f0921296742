#include "UI/WorkingCopy/WorkingCopyListModel.h"

#include "UI/WorkingCopy/WorkingCopyListTexts.h"

void WorkingCopyListModel::setContent(const QList<FileChange>& files, QStringView query, WorkingCopyListMode mode,
                                      bool isStagedExpanded, bool isUnstagedExpanded) {
    WorkingCopyListRows layout = WorkingCopyListLayout::build(files, query, mode, isStagedExpanded, isUnstagedExpanded);
    // The files first: after a refresh their ids differ at once, while equal rows would be compared whole.
    if (files == m_files && layout == m_layout) return;
    beginResetModel();
    m_files = files;
    m_layout = std::move(layout);
    endResetModel();
}

const FileChange* WorkingCopyListModel::file(int index) const {
    if (index < 0 || index >= m_layout.rows.size()) return nullptr;
    const WorkingCopyListRow& row = m_layout.rows[index];
    return row.kind == WorkingCopyListRow::Kind::file ? &m_files[row.fileIndex] : nullptr;
}

int WorkingCopyListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_layout.rows.size());
}

QVariant WorkingCopyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_layout.rows.size()) return {};
    if (role != Qt::AccessibleTextRole && role != Qt::DisplayRole) return {};
    const WorkingCopyListRow& row = m_layout.rows[index.row()];
    using Kind = WorkingCopyListRow::Kind;
    switch (row.kind) {
    case Kind::file:
        return m_files[row.fileIndex].path;
    case Kind::folderHeader:
        return row.folder;
    case Kind::sectionHeader:
        return WorkingCopyListTexts::sectionTitle(row.isStagedSection);
    case Kind::emptySectionText:
        return WorkingCopyListTexts::emptySectionText(row.isStagedSection);
    case Kind::sectionDivider:
        return {};
    }
    return {};
}
