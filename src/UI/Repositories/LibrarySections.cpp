/*
 * Sorts repositories into folder sections for the grouped library and answers two questions about
 * the filter: whether grouping applies and which folder is selected. groupedSections works with
 * positions in the input list: it maps folder IDs to section indexes, sorts once, deals the
 * positions into buckets, and copies the items only when a section is built. The functions keep no
 * state between calls.
 */
#include "UI/Repositories/LibrarySections.h"

#include "Core/Models/CanonicalUuid.h"

#include <QHash>

bool supportsGroupingToggle(const LibraryFilter& filter, const QList<LogicalFolder>& folders) {
    switch (filter.kind()) {
    case LibraryFilter::Kind::all:
    case LibraryFilter::Kind::favorites:
    // Without folders, grouping would put every repository into the single "Ungrouped" section, so
    // the toggle is not offered.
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
    // One sort of the whole list, then each repository copied once into its section: a stable sort keeps
    // within each section the order it gives the section alone.
    QHash<QUuid, qsizetype> sectionOfFolder;
    // The first place of a repeated folder ID must stay in the map, and insert would replace it
    // with the later one; hence the check.
    for (qsizetype index = 0; index < displayedFolders.size(); ++index)
        if (!sectionOfFolder.contains(displayedFolders[index].id)) sectionOfFolder.insert(displayedFolders[index].id, index);
    const qsizetype ungrouped = displayedFolders.size();
    // One bucket more than there are folders. With three folders, indexes 0 to 2 are theirs and
    // index 3 takes the ungrouped repositories.
    QList<QList<qsizetype>> members(ungrouped + 1);
    for (const qsizetype position : sortedPositions(repositories, order)) {
        const RepositoryItem& repository = repositories[position];
        // A repository without a folder and one whose folder is not displayed both end up at cend,
        // which selects the last bucket below.
        const auto found = repository.logicalFolderID ? sectionOfFolder.constFind(*repository.logicalFolderID)
                                                      : sectionOfFolder.cend();
        members[found != sectionOfFolder.cend() ? *found : ungrouped].append(position);
    }
    const auto reposAt = [&](const QList<qsizetype>& positions) {
        QList<RepositoryItem> repos;
        repos.reserve(positions.size());
        for (const qsizetype position : positions) repos.append(repositories[position]);
        return repos;
    };

    QList<RepoFolderGroupSection> sections;
    for (qsizetype index = 0; index < displayedFolders.size(); ++index) {
        const LogicalFolder& folder = displayedFolders[index];
        // A folder listed twice gathers its repositories in its first place.
        if (sectionOfFolder.value(folder.id) != index || members[index].isEmpty()) continue;
        sections.append({CanonicalUuid::toText(folder.id), folder, folder.name, folder.symbolName, reposAt(members[index])});
    }
    if (!members[ungrouped].isEmpty()) {
        sections.append({ungroupedSectionID.toString(), std::nullopt, QStringLiteral("Ungrouped"),
                         QStringLiteral("tray"), reposAt(members[ungrouped])});
    }
    return sections;
}

std::optional<LogicalFolder> activeSelectedFolder(const LibraryFilter& filter, const QList<LogicalFolder>& folders) {
    // Filters that carry no folder ID end here, before any folder is compared.
    const auto folderID = filter.folderID();
    if (!folderID) return std::nullopt;
    for (const LogicalFolder& folder : folders)
        if (folder.id == *folderID) return folder;
    return std::nullopt;
}
