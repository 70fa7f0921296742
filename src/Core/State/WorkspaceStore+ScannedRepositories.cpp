/*
 * Turns the repositories found by a folder scan into library entries, leaving out those the
 * library already holds. New folders and entries are gathered in local lists first. The store is
 * changed only when at least one entry is new: folders, then the sorted library, then saving, then
 * the summaries of the new entries.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/Library/LibraryNameOrder.h"
#include "Core/State/FolderTintPalette.h"
#include "Core/State/LocalPath.h"

#include <algorithm>

// Each repository gives two spellings of its path, the standardised one and the one with links
// resolved, so a hit can match by either.
QSet<QString> WorkspaceStore::canonicalLocalPathsSet() const {
    QSet<QString> paths;
    for (const RepositoryItem& repository : m_repositories) {
        const QString path = standardisedLocalPath(repository.localPath);
        paths.insert(path);
        paths.insert(linkResolvedPath(path));
    }
    return paths;
}

void WorkspaceStore::addScannedRepositories(const QList<DiscoveredRepository>& hits,
                                            const ScanFolderAssignmentMode& assignment) {
    if (hits.isEmpty()) return;
    QSet<QString> known = canonicalLocalPathsSet();
    const LibraryNameOrder order;
    // A working copy: folderFor appends to it, so a later hit from the same subfolder finds the
    // folder made for an earlier one.
    QList<LogicalFolder> folders = m_logicalFolders;
    QList<RepositoryItem> added;
    int createdFolders = 0;

    const auto folderFor = [&](const DiscoveredRepository& hit) -> std::optional<QUuid> {
        switch (assignment.kind()) {
        case ScanFolderAssignmentMode::Kind::ungrouped:
            return std::nullopt;
        case ScanFolderAssignmentMode::Kind::existingFolder:
            if (std::any_of(folders.cbegin(), folders.cend(),
                            [&](const LogicalFolder& folder) { return folder.id == assignment.folderID(); }))
                return assignment.folderID();
            return std::nullopt;  // deleted meanwhile
        case ScanFolderAssignmentMode::Kind::autoGroupBySubfolder:
            break;
        }
        if (!hit.parentSubfolder || hit.parentSubfolder->isEmpty()) return std::nullopt;
        const auto existing = std::find_if(folders.cbegin(), folders.cend(), [&](const LogicalFolder& folder) {
            return order.same(folder.name, *hit.parentSubfolder);
        });
        if (existing != folders.cend()) return existing->id;
        // The tint follows from the folder count before the append: with 3 folders present the new
        // one gets newFolderTint(3), the next newFolderTint(4).
        const LogicalFolder created{.name = *hit.parentSubfolder,
                                    .symbolName = QStringLiteral("folder.fill"),
                                    .tint = newFolderTint(folders.size()),
                                    .isExpanded = true};
        folders.append(created);
        ++createdFolders;
        return created.id;
    };

    for (const DiscoveredRepository& hit : hits) {
        // The same folder reached through a link is the same repository.
        const QString resolved = linkResolvedPath(hit.id);
        if (known.contains(hit.id) || known.contains(resolved)) continue;
        // Recorded at once, so a repository that occurs twice in `hits` is added once. folderFor
        // runs only past this check, so a skipped hit creates no folder.
        known.insert(hit.id);
        known.insert(resolved);
        added.append(RepositoryItem{.name = hit.name,
                                    .localPath = abbreviatedLocalPath(hit.id),
                                    .logicalFolderID = folderFor(hit),
                                    .currentBranch = hit.branchName});
    }
    if (added.isEmpty()) {
        showToast(QStringLiteral("All selected repositories are already in your library"), QStringLiteral("checkmark.circle"));
        return;
    }

    // Folders go in before the repositories, whose logicalFolderID may name one of them.
    if (createdFolders > 0) setLogicalFolders(folders);
    QList<RepositoryItem> library = m_repositories + added;
    // The sort is stable, so among names that rank equal the existing entries stay ahead of the
    // added ones.
    std::stable_sort(library.begin(), library.end(),
                     [&](const RepositoryItem& a, const RepositoryItem& b) { return order.before(a.name, b.name); });
    setRepositories(library);
    persistWorkspace();

    QList<QUuid> addedIDs;
    for (const RepositoryItem& repository : std::as_const(added)) addedIDs.append(repository.id);
    refreshLibrarySummaries(addedIDs);

    const qsizetype count = added.size();
    QString title = QStringLiteral("Added %1 %2").arg(count).arg(count == 1 ? u"repository" : u"repositories");
    if (createdFolders > 0)
        title += QStringLiteral(" in %1 %2").arg(createdFolders).arg(createdFolders == 1 ? u"folder" : u"folders");
    showToast(title, QStringLiteral("checkmark.seal.fill"));
}
