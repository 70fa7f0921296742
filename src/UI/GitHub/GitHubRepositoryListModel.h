#pragma once

#include "Core/Models/GitHubModels.h"
#include "Core/Models/LibraryModels.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

class WorkspaceStore;

// The signed-in account's GitHub repositories the library tab lists, each with its copy in the library if
// there is one. Taken again whenever the list, the library, the search or the visibility filter changes.
class GitHubRepositoryListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { repositoryRole = Qt::UserRole + 1, hasLocalCopyRole, isCloningRole, isAnyCloningRole };

    explicit GitHubRepositoryListModel(WorkspaceStore& store, QObject* parent = nullptr);

    // The repositories kept by the visibility (0 all, 1 public, 2 private, anything else all) and the
    // search text (trimmed, lower-cased, found in the full name or the description), in fetched order.
    static QList<GitHubRepository> filtered(const QList<GitHubRepository>& repositories, int visibility,
                                            const QString& searchText);

    const GitHubRepository& repositoryAt(int row) const { return m_rows[row].repository; }
    std::optional<QUuid> localCopyAt(int row) const { return m_rows[row].localCopy; }
    void setCloningID(const std::optional<qint64>& id);
    const std::optional<qint64>& cloningID() const { return m_cloningID; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void reload();

    struct Row {
        GitHubRepository repository;
        std::optional<QUuid> localCopy;
    };
    WorkspaceStore& m_store;
    QList<Row> m_rows;
    std::optional<qint64> m_cloningID;
};
