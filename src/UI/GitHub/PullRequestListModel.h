#pragma once

#include "Core/Models/GitHubModels.h"

#include <QAbstractListModel>
#include <QList>

class WorkspaceStore;

// The pull requests the list shows: the store's, narrowed by the search text. The rows are taken once
// when the store's list or the search changes.
class PullRequestListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { pullRequestRole = Qt::UserRole + 1, isSelectedRole };

    explicit PullRequestListModel(WorkspaceStore& store, QObject* parent = nullptr);

    // The rows a search text keeps: trimmed and lower-cased, it must occur in the title, in "#" and the
    // number, in the author's login or in the head branch; an empty text keeps every row.
    static QList<GitHubPullRequest> filtered(const QList<GitHubPullRequest>& pullRequests, const QString& searchText);

    void setSearchText(const QString& text);
    const QList<GitHubPullRequest>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void reload();

    WorkspaceStore& m_store;
    QString m_searchText;
    QList<GitHubPullRequest> m_rows;
};
