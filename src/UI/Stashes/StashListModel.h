#pragma once

#include "Core/Models/RefModels.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

class WorkspaceStore;

// The stash list's rows: the active repository's stashes, newest first, copied when the library changes.
// A reload that brings the same stashes updates the rows in place.
class StashListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit StashListModel(WorkspaceStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const StashEntry& stash(int row) const { return m_stashes[row]; }
    std::optional<int> rowOf(const QUuid& stashID) const;

private:
    void reload();

    WorkspaceStore& m_store;
    QList<StashEntry> m_stashes;
};
