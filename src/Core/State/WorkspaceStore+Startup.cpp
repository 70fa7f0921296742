#include "Core/State/WorkspaceStore.h"

#include "Core/Persistence/WorkspacePersistence.h"
#include "Core/State/LocalPath.h"

#include <QFileInfo>
#include <QSet>

namespace {

LogicalFolder folderFromPersisted(const PersistedLogicalFolder& persisted) {
    return LogicalFolder{
        .id = persisted.id,
        .name = persisted.name,
        .subtitle = persisted.subtitle,
        .symbolName = persisted.symbolName,
        .tint = folderTintFromRawValue(persisted.tintRawValue).value_or(FolderTint::ocean),
        .isExpanded = persisted.isExpanded,
        .defaultIdentityID = persisted.defaultIdentityID,
    };
}

PersistedLogicalFolder persistedFromFolder(const LogicalFolder& folder) {
    return PersistedLogicalFolder{
        .id = folder.id,
        .name = folder.name,
        .subtitle = folder.subtitle,
        .symbolName = folder.symbolName,
        .tintRawValue = rawValue(folder.tint),
        .isExpanded = folder.isExpanded,
        .defaultIdentityID = folder.defaultIdentityID,
    };
}

// A repository as it stands before its first load: what the file knows, and placeholders for the rest.
RepositoryItem repositoryFromPersisted(const PersistedRepositoryRef& persisted) {
    return RepositoryItem{
        .id = persisted.id,
        .name = persisted.name,
        .localPath = persisted.localPath,
        .logicalFolderID = persisted.logicalFolderID,
        .isFavorite = persisted.isFavorite,
        .currentBranch = QStringLiteral("\u2026"),
        .lastActivity = QDateTime::currentDateTimeUtc(),
    };
}

// A folder id that names no folder (the folder was deleted by another copy of the file, or the file was
// edited) would hide the repository from every folder list: it is taken as in no folder instead.
void forgetDanglingFolderIDs(QList<RepositoryItem>& repositories, const QList<LogicalFolder>& folders) {
    QSet<QUuid> folderIDs;
    for (const LogicalFolder& folder : folders) folderIDs.insert(folder.id);
    for (RepositoryItem& repository : repositories) {
        if (repository.logicalFolderID && !folderIDs.contains(*repository.logicalFolderID)) {
            repository.logicalFolderID = std::nullopt;
        }
    }
}

PersistedRepositoryRef persistedFromRepository(const RepositoryItem& repository) {
    return PersistedRepositoryRef{
        .id = repository.id,
        .name = repository.name,
        .localPath = repository.localPath,
        .logicalFolderID = repository.logicalFolderID,
        .isFavorite = repository.isFavorite,
    };
}

} // namespace

void WorkspaceStore::restoreWorkspace() {
    WorkspacePersistence::LoadResult loaded = WorkspacePersistence::load();
    if (loaded.foundUnreadableFile) {
        // The file stays as found; the next save moves it aside, so nothing of it is lost.
        showToast(QStringLiteral("The saved workspace could not be read, so the library starts empty. "
                                 "The old file is kept beside the new one."),
                  QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
    }
    if (!loaded.workspace) return;  // every property keeps its default: an empty library
    const PersistedWorkspace& workspace = *loaded.workspace;

    QList<LogicalFolder> folders;
    for (const PersistedLogicalFolder& persisted : workspace.logicalFolders) folders.append(folderFromPersisted(persisted));
    setLogicalFolders(std::move(folders));

    setIdentityProfiles(workspace.identityProfiles.value_or(QList<GitIdentityProfile>{}));

    // A folder that is not there now (an unmounted disk, a renamed parent folder) keeps its repository's
    // place in the library and in the file, marked as missing; only present ones are opened.
    QList<RepositoryItem> repositories;
    QList<QUuid> presentIDs;
    QSet<QUuid> missingIDs;
    for (const PersistedRepositoryRef& persisted : workspace.repositories) {
        repositories.append(repositoryFromPersisted(persisted));
        if (QFileInfo::exists(expandedLocalPath(persisted.localPath)))
            presentIDs.append(persisted.id);
        else
            missingIDs.insert(persisted.id);
    }
    forgetDanglingFolderIDs(repositories, m_logicalFolders);
    setRepositories(repositories);
    setMissingRepositoryIDs(std::move(missingIDs));

    QList<QUuid> tabs;
    for (const QUuid& id : workspace.openTabIDs) {
        if (presentIDs.contains(id)) tabs.append(id);
    }
    if (tabs.isEmpty() && !presentIDs.isEmpty()) tabs.append(presentIDs.first());
    setOpenTabRepositoryIDs(std::move(tabs));

    if (workspace.activeRepositoryID && presentIDs.contains(*workspace.activeRepositoryID)) {
        setActiveRepositoryID(workspace.activeRepositoryID);
    } else if (!presentIDs.isEmpty()) {
        setActiveRepositoryID(presentIDs.first());
    }

    // Start always shows the library, even with a restored active repository.
    setScreenMode(AppScreenMode::repositoriesLibrary);

    if (!workspace.commitTemplates.isEmpty()) setCommitTemplates(workspace.commitTemplates);
    setSelectedTemplateID(workspace.selectedTemplateID.value_or(m_commitTemplates.first().id));

    if (workspace.folderSortOrderRawValue) {
        // Restoring is not choosing: no save, no toast, and nobody listens yet.
        if (const auto order = folderSortOrderFromRawValue(*workspace.folderSortOrderRawValue)) m_folderSortOrder = *order;
    }
}

void WorkspaceStore::persistWorkspace() {
    PersistedWorkspace workspace{
        .openTabIDs = m_openTabRepositoryIDs,
        .activeRepositoryID = m_activeRepositoryID,
        .commitTemplates = m_commitTemplates,
        .selectedTemplateID = m_selectedTemplateID,
        .folderSortOrderRawValue = rawValue(m_folderSortOrder),
        .identityProfiles = m_identityProfiles,
    };
    for (const LogicalFolder& folder : m_logicalFolders) workspace.logicalFolders.append(persistedFromFolder(folder));
    for (const RepositoryItem& repository : m_repositories) {
        workspace.repositories.append(persistedFromRepository(repository));
    }
    WorkspacePersistence::save(workspace);
}

void WorkspaceStore::shutdownCleanly() {
    // The watcher goes first, so no refresh starts while the last save runs.
    stopFileWatcher();
    persistWorkspace();
    removeExternalDiffFolders();
}
