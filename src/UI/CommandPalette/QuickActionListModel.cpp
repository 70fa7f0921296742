#include "UI/CommandPalette/QuickActionListModel.h"

QVariant QuickActionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    if (role == Qt::DisplayRole) return m_items[index.row()].title;
    if (role == HighlightedRole) return index.row() == m_highlightedRow;
    return {};
}

void QuickActionListModel::setItems(QList<PaletteItem> items) {
    beginResetModel();
    m_items = std::move(items);
    if (m_highlightedRow >= m_items.size()) m_highlightedRow = -1;
    endResetModel();
}

void QuickActionListModel::setHighlightedRow(int row) {
    if (row == m_highlightedRow) return;
    const int previous = m_highlightedRow;
    m_highlightedRow = row;
    for (const int changed : {previous, row}) {
        if (changed >= 0 && changed < m_items.size()) emit dataChanged(index(changed), index(changed), {HighlightedRole});
    }
}
