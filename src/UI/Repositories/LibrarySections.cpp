#include "UI/Repositories/LibrarySections.h"

#include "Core/Models/CanonicalUuid.h"

#include <QHash>
#include <QSet>

bool supportsGroupingToggle(const LibraryFilter& filter, const QList<LogicalFolder>& folders) {
    switch (filter.kind()) {
    case LibraryFilter::Kind::all:
    case LibraryFilter::Kind::favorites:
    case LibraryFilter::Kind::dirty: return !folders.isEmpty();
    case LibraryFilter::Kind::ungrouped:
    case LibraryFilter::Kind::folder:
    case LibraryFilter::Kind::github:
    case LibraryFilter::Kind::gitlab: return false;
    }
    return false;
}

QList<RepoFolderGroupSection> groupedSections(const QList<RepositoryItem>& repositories,
                                              const QList<LogicalFolder>& displayedFolders, RepositorySortOrder order) {
    QSet<QUuid> folderIDs;
    for (const LogicalFolder& folder : displayedFolders) folderIDs.insert(folder.id);

    QHash<QUuid, QList<RepositoryItem>> byFolder;
    QList<RepositoryItem> ungrouped;
    for (const RepositoryItem& repository : repositories) {
        if (repository.logicalFolderID && folderIDs.contains(*repository.logicalFolderID))
            byFolder[*repository.logicalFolderID].append(repository);
        else
            ungrouped.append(repository);
    }

    QList<RepoFolderGroupSection> sections;
    for (const LogicalFolder& folder : displayedFolders) {
        const auto group = byFolder.constFind(folder.id);
        if (group == byFolder.cend() || group->isEmpty()) continue;
        sections.append({CanonicalUuid::toText(folder.id), folder, folder.name, folder.symbolName,
                         sortedRepositories(*group, order)});
    }
    if (!ungrouped.isEmpty()) {
        sections.append({ungroupedSectionID.toString(), std::nullopt, QStringLiteral("Ungrouped"),
                         QStringLiteral("tray"), sortedRepositories(ungrouped, order)});
    }
    return sections;
}

std::optional<LogicalFolder> activeSelectedFolder(const LibraryFilter& filter, const QList<LogicalFolder>& folders) {
    const auto folderID = filter.folderID();
    if (!folderID) return std::nullopt;
    for (const LogicalFolder& folder : folders)
        if (folder.id == *folderID) return folder;
    return std::nullopt;
}
