/*
 * Swaps in each new row list inside a full model reset, which drops old indexes, and answers only
 * the name, tooltip and accessible text roles; an index past the end yields an empty value.
 */
#include "UI/Repositories/ScanRepositoriesSheetModel.h"

#include "UI/Support/PlainToolTip.h"

void ScanRepositoriesSheetModel::setRows(QList<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QVariant ScanRepositoriesSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.hit.name;
    case Qt::ToolTipRole:
        return plainToolTip(row.hit.id);
    case Qt::AccessibleTextRole:
        return row.hit.relativePath;
    default:
        return {};
    }
}
