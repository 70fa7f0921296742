/*
 * Keeps a filtered copy of the store's pull requests and serves it to a view by role. A changed
 * list or search text leads to reload, which filters again and resets the model. A changed
 * selection leaves the rows alone and only announces new data, because the selected state is asked
 * of the store on each read.
 */
#include "UI/GitHub/PullRequestListModel.h"

#include "Core/State/WorkspaceStore.h"

PullRequestListModel::PullRequestListModel(WorkspaceStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    connect(&m_store, &WorkspaceStore::pullRequestsChanged, this, &PullRequestListModel::reload);
    // The highlighted row follows the selection.
    connect(&m_store, &WorkspaceStore::selectedPRIDChanged, this, [this] {
        // The row selected before is not remembered, so the whole range is announced; without rows
        // there is no valid index to name.
        if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1), {isSelectedRole});
    });
    reload();
}

QList<GitHubPullRequest> PullRequestListModel::filtered(const QList<GitHubPullRequest>& pullRequests,
                                                        const QString& searchText) {
    const QString query = searchText.trimmed().toLower();
    if (query.isEmpty()) return pullRequests;
    QList<GitHubPullRequest> kept;
    for (const GitHubPullRequest& pr : pullRequests) {
        // By number, "12" keeps #12, #120 and #312, while "#12" keeps #12 and #120 but not #312.
        if (pr.title.toLower().contains(query) || (u'#' + QString::number(pr.number)).contains(query) ||
            pr.user.login.toLower().contains(query) || pr.head.ref.toLower().contains(query))
            kept.append(pr);
    }
    return kept;
}

void PullRequestListModel::setSearchText(const QString& text) {
    m_searchText = text;
    reload();
}

QVariant PullRequestListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const GitHubPullRequest& pr = m_rows[index.row()];
    switch (role) {
    case pullRequestRole: return QVariant::fromValue(pr);
    case isSelectedRole: {
        const auto selected = m_store.selectedPullRequest();
        return selected && selected->id == pr.id;
    }
    case Qt::DisplayRole: return pr.title;
    default: return {};
    }
}

void PullRequestListModel::reload() {
    // The reset signal also makes the list view choose its page again.
    beginResetModel();
    m_rows = filtered(m_store.pullRequests(), m_searchText);
    endResetModel();
}
