#pragma once

#include "Core/GitEngine/GitActivityLog.h"

#include <QAbstractListModel>

#include <optional>

// The activity log as a list, newest first, and which one row is expanded. It follows the log by
// inserting the new rows at the top and removing the ones that fell off the end (or all of them when it
// was cleared), never by resetting, so the list keeps its scroll position while git runs.
class GitActivityConsoleModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { entryRole = Qt::UserRole + 1, isExpandedRole };

    explicit GitActivityConsoleModel(GitActivityLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const GitCommandLogEntry& entry(int row) const { return m_entries.at(row); }
    std::optional<QUuid> expandedEntryID() const { return m_expandedEntryID; }
    // Expands the row, or collapses it when it is the expanded one; one row at most is expanded.
    void toggleExpansion(int row);
    std::optional<int> expandedRow() const;

signals:
    void expansionChanged();

private:
    void follow();

    GitActivityLog& m_log;
    QList<GitCommandLogEntry> m_entries;
    std::optional<QUuid> m_expandedEntryID;
};
