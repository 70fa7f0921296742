#pragma once

#include "Core/Models/LibraryModels.h"
#include "UI/Repositories/RepositorySortOrder.h"

#include <QList>
#include <QString>

#include <optional>

// One folder section of the grouped library: a folder with the listed repositories it holds, or the
// "Ungrouped" section of repositories in no folder. `id` is the folder's upper-case UUID text, or
// "__ungrouped__"; it is also the key the view remembers a collapsed section by.
struct RepoFolderGroupSection {
    QString id{};
    std::optional<LogicalFolder> folder{};// none for "Ungrouped"
    QString title{};
    QString symbolName{};
    QList<RepositoryItem> repos{};// in the current sort order

    bool operator==(const RepoFolderGroupSection&) const = default;
};

inline constexpr QStringView ungroupedSectionID = u"__ungrouped__";

// Whether the library may be shown in folder sections: only for all, favourites and changed repositories,
// and only when the library has a folder.
bool supportsGroupingToggle(const LibraryFilter& filter, const QList<LogicalFolder>& folders);

// One section per folder of `displayedFolders` (in that order) holding at least one of `repositories`, then
// "Ungrouped" when any repository is in no folder. A repository whose folder no longer exists is listed
// under "Ungrouped": dropping it would hide it while "All Repositories" still counts it.
QList<RepoFolderGroupSection> groupedSections(const QList<RepositoryItem>& repositories,
                                              const QList<LogicalFolder>& displayedFolders, RepositorySortOrder order);

// The first folder of `folders` that a folder filter selects; none for other filters or a missing folder.
std::optional<LogicalFolder> activeSelectedFolder(const LibraryFilter& filter, const QList<LogicalFolder>& folders);
