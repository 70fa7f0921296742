/*
 * Copies the store's merge requests into rows and keeps the selected id beside them; a changed
 * list resets the whole model, while a changed selection only marks the rows as changed.
 */
#include "UI/GitLab/MergeRequestListModel.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/Support/PlainToolTip.h"

MergeRequestListModel::MergeRequestListModel(WorkspaceStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    connect(&m_store, &WorkspaceStore::mergeRequestsChanged, this, &MergeRequestListModel::reload);
    connect(&m_store, &WorkspaceStore::selectedMRIDChanged, this, &MergeRequestListModel::reloadSelection);
    reload();
}

QVariant MergeRequestListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_requests.size()) return {};
    const GitLabMergeRequest& request = m_requests[index.row()];
    if (role == Qt::DisplayRole) return request.title;
    if (role == Qt::ToolTipRole) return plainToolTip(request.title);
    return {};
}

void MergeRequestListModel::reload() {
    beginResetModel();
    m_requests = m_store.mergeRequests();
    // With nothing selected the id is empty, which equals no request's id, so isSelected is false
    // for each row.
    m_selectedID = m_store.selectedMergeRequest() ? std::optional(m_store.selectedMergeRequest()->id) : std::nullopt;
    endResetModel();
}

void MergeRequestListModel::reloadSelection() {
    m_selectedID = m_store.selectedMergeRequest() ? std::optional(m_store.selectedMergeRequest()->id) : std::nullopt;
    // An empty list has no first or last index to signal; with 3 rows the range runs from 0 to 2.
    if (!m_requests.isEmpty()) emit dataChanged(index(0), index(int(m_requests.size()) - 1));
}
