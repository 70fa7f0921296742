#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringView>

// The shown lines of a job log: the log split into lines once, then filtered on every change of the filter;
// rows are the filtered lines, numbered from 1 in that list. The lines are views into the model's copy of
// the log, so filtering allocates no text.
class CILogModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setLog(const QString& log);
    void setFilter(const QString& filter);

    QStringView line(int row) const { return m_shown.at(row); }
    // The length of the longest shown line, in UTF-16 units: how wide a row must be to show it whole.
    qsizetype longestLineLength() const { return m_longest; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_shown.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void refilter();

    QString m_log;
    QString m_filter;
    QList<QStringView> m_lines;
    QList<QStringView> m_shown;
    qsizetype m_longest = 0;
};
