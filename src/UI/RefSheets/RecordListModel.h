#pragma once

#include <QAbstractListModel>
#include <QList>

// A list model over a copy of records that a delegate paints: one row per record, in order. The records
// are replaced whole when the store publishes a new list; the delegate reads them through record().
template <typename Record>
class RecordListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRecords(QList<Record> records) {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    const QList<Record>& records() const { return m_records; }
    const Record& record(int row) const { return m_records.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    QList<Record> m_records;
};
