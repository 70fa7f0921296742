#pragma once

#include "Core/Library/LocalRepositoryScanner.h"

#include <QAbstractListModel>
#include <QList>

// The rows of the scan sheet's result list: the hits the filter lets through, each with what its row
// shows. The sheet hands over a new list whenever its state changes; the delegate paints from row().
class ScanRepositoriesSheetModel final : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        DiscoveredRepository hit{};
        bool isSelected = false;
        bool isAlreadyAdded = false;
        bool showsSubfolder = false;  // the subfolder pill, shown when filing by subfolder
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<Row> rows);
    const Row& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Row> m_rows;
};
