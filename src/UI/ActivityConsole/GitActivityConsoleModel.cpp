/*
 * Mirrors the activity log in a list of its own and turns each change of the log into row removals
 * and insertions. The copy is needed because the log has already changed when follow runs, while
 * views must still see the old rows until each step is announced. The expanded row is remembered
 * by entry id, not by row number, since new entries push rows down.
 */
#include "UI/ActivityConsole/GitActivityConsoleModel.h"

#include <algorithm>

GitActivityConsoleModel::GitActivityConsoleModel(GitActivityLog& log, QObject* parent)
    : QAbstractListModel(parent), m_log(log), m_entries(log.entries()) {
    connect(&m_log, &GitActivityLog::entriesChanged, this, &GitActivityConsoleModel::follow);
}

int GitActivityConsoleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant GitActivityConsoleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const GitCommandLogEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return entry.command;
    case entryRole: return QVariant::fromValue(entry);
    // With nothing expanded the optional is empty and equals no id.
    case isExpandedRole: return m_expandedEntryID == entry.id;
    default: return {};
    }
}

// The log only ever gains entries at the front and loses them at the end (or all at once), so the rows
// both lists share are found from where the old first entry now stands.
void GitActivityConsoleModel::follow() {
    const QList<GitCommandLogEntry>& latest = m_log.entries();
    const auto oldFirst = m_entries.isEmpty() ? latest.end()
                                              : std::find_if(latest.begin(), latest.end(), [this](const auto& entry) {
                                                    return entry.id == m_entries.first().id;
                                                });
    // Going from C, B, A to E, D, C, B, the old first entry C stands at 2: two rows are added, two
    // kept, and A is removed. When C is gone, all of the latest entries count as new; after a
    // clear both numbers are 0.
    const int added = oldFirst == latest.end() ? int(latest.size()) : int(oldFirst - latest.begin());
    const int kept = int(latest.size()) - added;
    // Removing first leaves just the shared rows, so after the insertion the row count matches the
    // new list.
    if (kept < m_entries.size()) {
        beginRemoveRows({}, kept, int(m_entries.size()) - 1);
        m_entries.remove(kept, m_entries.size() - kept);
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, 0, added - 1);
        m_entries = latest;
        endInsertRows();
    }
    // The expanded entry may have been among the removed rows; its id must not linger without a
    // row.
    if (m_expandedEntryID && !expandedRow()) {
        m_expandedEntryID.reset();
        emit expansionChanged();
    }
}

std::optional<int> GitActivityConsoleModel::expandedRow() const {
    if (!m_expandedEntryID) return std::nullopt;
    const auto match = std::find_if(m_entries.begin(), m_entries.end(),
                                    [this](const auto& entry) { return entry.id == *m_expandedEntryID; });
    return match == m_entries.end() ? std::nullopt : std::optional(int(match - m_entries.begin()));
}

void GitActivityConsoleModel::toggleExpansion(int row) {
    if (row < 0 || row >= m_entries.size()) return;
    // Has to be read before the id changes, or the row that collapses would not be repainted.
    const std::optional<int> previous = expandedRow();
    const QUuid id = m_entries.at(row).id;
    m_expandedEntryID = m_expandedEntryID == id ? std::nullopt : std::optional(id);
    for (const std::optional<int> changed : {previous, std::optional(row)}) {
        if (changed) emit dataChanged(index(*changed), index(*changed), {isExpandedRole});
    }
    emit expansionChanged();
}
