#pragma once

#include "UI/CommandPalette/PaletteItem.h"

#include <QAbstractListModel>
#include <QList>

// The palette's rows: the entries it was last given, narrowed to the positions that match, and which row is
// highlighted.
class QuickActionListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // True on the highlighted row.
    static constexpr int HighlightedRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    // DisplayRole: the title; HighlightedRole: whether the row is highlighted.
    QVariant data(const QModelIndex& index, int role) const override;

    // Shows `items` at the positions `rows` names, in that order.
    void setItems(QList<PaletteItem> items, const QList<qsizetype>& rows);
    // Shows the same entries at other positions.
    void setRows(const QList<qsizetype>& rows);
    const PaletteItem& item(int row) const { return m_items[m_rows[row]]; }

    // The highlighted row, or -1 for none; changing it repaints the two rows concerned.
    void setHighlightedRow(int row);
    int highlightedRow() const { return m_highlightedRow; }

private:
    QList<PaletteItem> m_items;
    QList<qsizetype> m_rows;
    int m_highlightedRow = -1;
};
