#pragma once

#include "Core/Models/GitLabModels.h"
#include "Core/Models/LibraryModels.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

class WorkspaceStore;

// The signed-in user's GitLab projects that the library's visibility filter and search let through, in
// the fetched order, each with the library repository that is its local copy (if any). Taken again from
// the store whenever the projects, the library, the search or the filter change.
class GitLabProjectListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        GitLabProject project;
        std::optional<RepositoryItem> localCopy;
    };

    explicit GitLabProjectListModel(WorkspaceStore& store, QObject* parent = nullptr);

    // Visibility 1 keeps only projects whose visibility is exactly "public", 2 every other one; the
    // search (trimmed, lower-cased) must occur in the path or the description.
    static QList<GitLabProject> filtered(const QList<GitLabProject>& projects, int visibilityFilter,
                                         const QString& searchQuery);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    const Row& row(int index) const { return m_rows[index]; }

    // The project whose quick clone runs, shown with a spinner; every Clone button waits meanwhile.
    std::optional<qint64> cloningProjectID() const { return m_cloningProjectID; }
    void setCloningProjectID(std::optional<qint64> id);

private:
    void reload();

    WorkspaceStore& m_store;
    QList<Row> m_rows;
    std::optional<qint64> m_cloningProjectID;
};
