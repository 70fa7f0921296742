/*
 * Gives the list view its rows as positions into a stored list of entries, so narrowing swaps the
 * positions and leaves the entries untouched. A change of rows runs inside a model reset, while
 * moving the highlight repaints through dataChanged.
 */
#include "UI/CommandPalette/QuickActionListModel.h"

QVariant QuickActionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole) return item(index.row()).title;
    if (role == HighlightedRole) return index.row() == m_highlightedRow;
    return {};
}

void QuickActionListModel::setItems(QList<PaletteItem> items, const QList<qsizetype>& rows) {
    beginResetModel();
    m_items = std::move(items);
    m_rows = rows;
    if (m_highlightedRow >= m_rows.size()) m_highlightedRow = -1;
    endResetModel();
}

void QuickActionListModel::setRows(const QList<qsizetype>& rows) {
    beginResetModel();
    m_rows = rows;
    if (m_highlightedRow >= m_rows.size()) m_highlightedRow = -1;
    endResetModel();
}

void QuickActionListModel::setHighlightedRow(int row) {
    if (row == m_highlightedRow) return;
    const int previous = m_highlightedRow;
    m_highlightedRow = row;
    // Going from -1 to row 0 announces row 0 alone, as -1 names no row.
    for (const int changed : {previous, row}) {
        if (changed >= 0 && changed < m_rows.size()) emit dataChanged(index(changed), index(changed), {HighlightedRole});
    }
}
