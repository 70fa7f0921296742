#include "Core/State/WorkspaceStore.h"

#include <algorithm>

namespace {

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

}  // namespace

void WorkspaceStore::createLogicalFolder(const QString& name, const QString& subtitle, const QString& symbolName,
                                         FolderTint tint) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) return;
    const LogicalFolder folder{.name = trimmedName,
                               .subtitle = subtitle.trimmed(),
                               .symbolName = symbolName,
                               .tint = tint,
                               .isExpanded = true};
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) { folders.append(folder); });
    // The library turns to the new, still empty folder at once.
    setLibraryFilter(LibraryFilter::folder(folder.id));
    persistWorkspace();
    showToast(QStringLiteral("Created folder ") + quoted(trimmedName), QStringLiteral("folder.badge.plus"));
}

void WorkspaceStore::updateLogicalFolder(const QUuid& id, const QString& name, const QString& subtitle,
                                         const QString& symbolName, FolderTint tint) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) return;
    const auto found = std::find_if(m_logicalFolders.cbegin(), m_logicalFolders.cend(),
                                    [&](const LogicalFolder& folder) { return folder.id == id; });
    if (found == m_logicalFolders.cend()) return;
    const qsizetype index = found - m_logicalFolders.cbegin();
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) {
        LogicalFolder& folder = folders[index];
        folder.name = trimmedName;
        folder.subtitle = subtitle.trimmed();
        folder.symbolName = symbolName;
        folder.tint = tint;
    });
    persistWorkspace();
    // The toast shows the folder's own, new icon.
    showToast(QStringLiteral("Updated folder ") + quoted(trimmedName), symbolName);
}

void WorkspaceStore::deleteLogicalFolder(const QUuid& id) {
    const bool holdsRepositories = std::any_of(m_repositories.cbegin(), m_repositories.cend(),
                                               [&](const RepositoryItem& item) { return item.logicalFolderID == id; });
    if (holdsRepositories) {
        mutateRepositories([&](QList<RepositoryItem>& repositories) {
            for (RepositoryItem& repository : repositories) {
                if (repository.logicalFolderID == id) repository.logicalFolderID = std::nullopt;
            }
        });
    }
    if (std::any_of(m_logicalFolders.cbegin(), m_logicalFolders.cend(),
                    [&](const LogicalFolder& folder) { return folder.id == id; })) {
        mutateLogicalFolders([&](QList<LogicalFolder>& folders) {
            folders.removeIf([&](const LogicalFolder& folder) { return folder.id == id; });
        });
    }
    if (m_libraryFilter == LibraryFilter::folder(id)) setLibraryFilter(LibraryFilter::all());
    persistWorkspace();
    showToast(QStringLiteral("Deleted folder (repositories preserved)"), QStringLiteral("trash"));
}
