#pragma once

#include "UI/CommandPalette/PaletteItem.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>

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

    // Shows anew the entries `fill` writes into the model's list (in place, so their storage is reused),
    // at the positions it returns, in the order to show.
    void rebuild(const std::function<QList<qsizetype>(QList<PaletteItem>& items)>& fill);
    const PaletteItem& item(int row) const { return m_items[m_rows[row]]; }

    // The highlighted row, or -1 for none; changing it repaints the two rows concerned.
    void setHighlightedRow(int row);
    int highlightedRow() const { return m_highlightedRow; }

private:
    QList<PaletteItem> m_items;
    QList<qsizetype> m_rows;
    int m_highlightedRow = -1;
};
