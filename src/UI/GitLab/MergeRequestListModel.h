#pragma once

#include "Core/Models/GitLabModels.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

class WorkspaceStore;

// The store's merge requests, one row each, and which of them is selected; taken from the store whenever
// it signals a change of either.
class MergeRequestListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit MergeRequestListModel(WorkspaceStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_requests.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

    const GitLabMergeRequest& mergeRequest(int row) const { return m_requests[row]; }
    bool isSelected(int row) const { return m_selectedID == m_requests[row].id; }

private:
    void reload();
    void reloadSelection();

    WorkspaceStore& m_store;
    QList<GitLabMergeRequest> m_requests;
    std::optional<qint64> m_selectedID;
};
