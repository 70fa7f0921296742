#pragma once

#include "UI/CommandPalette/PaletteItem.h"

#include <QAbstractListModel>
#include <QList>

// The palette's rows: the filtered entries it was last given, and which of them is highlighted.
class QuickActionListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // True on the highlighted row.
    static constexpr int HighlightedRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    // DisplayRole: the title; HighlightedRole: whether the row is highlighted.
    QVariant data(const QModelIndex& index, int role) const override;

    void setItems(QList<PaletteItem> items);
    const QList<PaletteItem>& items() const { return m_items; }
    const PaletteItem& item(int row) const { return m_items[row]; }

    // The highlighted row, or -1 for none; changing it repaints the two rows concerned.
    void setHighlightedRow(int row);
    int highlightedRow() const { return m_highlightedRow; }

private:
    QList<PaletteItem> m_items;
    int m_highlightedRow = -1;
};
