#pragma once

#include "Core/Models/CommitModels.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

class WorkspaceStore;

// The history column's rows: the store's filteredCommits, copied once whenever the store changes what they
// depend on, so rowCount and data never filter, and after them, when the commits shown fill the history
// limit, one row for the button that loads 250 more. The lane count, which sizes every row's graph column,
// is taken once per reset. A reload that brings the same commits in the same order (a refresh that found
// nothing new, a detail load) updates the rows in place, so the list keeps its scroll position.
class CommitListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int maximumLanes = 10;

    explicit CommitListModel(WorkspaceStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The subject for the display role; the delegate paints from commit().
    QVariant data(const QModelIndex& index, int role) const override;

    // Only for a row that is not the load-more row.
    const Commit& commit(int row) const { return m_commits[row]; }
    bool isLoadMoreRow(int row) const { return m_hasLoadMoreRow && row == m_commits.size(); }
    bool hasLoadMoreRow() const { return m_hasLoadMoreRow; }
    static QString loadMoreTitle() { return QStringLiteral("Load More Commits (+250)\u2026"); }
    const QList<Commit>& commits() const { return m_commits; }
    int totalLanes() const { return m_totalLanes; }
    std::optional<int> rowOf(const QUuid& commitID) const;

    // The largest own lane of the commits plus one, within 1 and 10.
    static int laneCount(const QList<Commit>& commits);

    void reload();

private:
    WorkspaceStore& m_store;
    QList<Commit> m_commits;
    int m_totalLanes = 1;
    bool m_hasLoadMoreRow = false;
};
