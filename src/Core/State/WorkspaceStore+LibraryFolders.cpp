/*
 * Keeps the library's logical folders: creating, editing, deleting, sorting and reordering them,
 * and placing repositories in them. A repository points to its folder by ID, so folders hold no
 * list of their own. The stored list keeps the manual order, and displayedLogicalFolders derives
 * the other orders from it without changing it. A move by hand first makes the displayed order the
 * stored one, then switches to manual sorting. Changes go through the mutate functions and are
 * then persisted.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/Library/LibraryNameOrder.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace {

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

}  // namespace

// Appends an expanded folder at the end of the stored order; a name that is blank after trimming
// creates nothing.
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

// Replaces the folder's texts, symbol and tint and leaves its ID and expansion alone. A blank name
// or an unknown ID changes nothing.
void WorkspaceStore::updateLogicalFolder(const QUuid& id, const QString& name, const QString& subtitle,
                                         const QString& symbolName, FolderTint tint) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) return;
    const auto found = std::find_if(m_logicalFolders.cbegin(), m_logicalFolders.cend(),
                                    [&](const LogicalFolder& folder) { return folder.id == id; });
    if (found == m_logicalFolders.cend()) return;
    // The position is kept rather than the iterator, which points into the const list and may not
    // survive the list being changed.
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

// Removes the folder but keeps its repositories, which become unfiled. Both lists are changed only
// when they hold something to change.
void WorkspaceStore::deleteLogicalFolder(const QUuid& id) {
    const bool holdsRepositories = std::any_of(m_repositories.cbegin(), m_repositories.cend(),
                                               [&](const RepositoryItem& item) { return item.logicalFolderID == id; });
    if (holdsRepositories) {
        // The repositories are released before the folder goes, so none points to a folder already
        // removed.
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
    // A library still filtered by the deleted folder would show nothing, so it falls back to all
    // repositories.
    if (m_libraryFilter == LibraryFilter::folder(id)) setLibraryFilter(LibraryFilter::all());
    persistWorkspace();
    showToast(QStringLiteral("Deleted folder (repositories preserved)"), QStringLiteral("trash"));
}

// Answers a sorted copy of the folders. Equal counts or dates fall back to the name order, and the
// stable sorts keep the stored order for names that compare equal.
QList<LogicalFolder> WorkspaceStore::displayedLogicalFolders() const {
    QList<LogicalFolder> folders = m_logicalFolders;
    if (m_folderSortOrder == FolderSortOrder::manual) return folders;

    const LibraryNameOrder order;
    const auto byName = [&](const LogicalFolder& a, const LogicalFolder& b) { return order.before(a.name, b.name); };
    QHash<QUuid, int> counts;
    QHash<QUuid, QDateTime> newestActivity;
    for (const RepositoryItem& repository : m_repositories) {
        if (!repository.logicalFolderID) continue;
        ++counts[*repository.logicalFolderID];
        // The first lookup inserts an invalid date, which the next line replaces with the first
        // repository's activity; later ones replace it only when newer.
        QDateTime& newest = newestActivity[*repository.logicalFolderID];
        if (!newest.isValid() || repository.lastActivity > newest) newest = repository.lastActivity;
    }

    switch (m_folderSortOrder) {
    case FolderSortOrder::manual:
        break;
    case FolderSortOrder::nameAscending:
        std::stable_sort(folders.begin(), folders.end(), byName);
        break;
    case FolderSortOrder::nameDescending:
        // Swapping the arguments reverses the order while equal names still compare as equal,
        // which negating the result would break.
        std::stable_sort(folders.begin(), folders.end(),
                         [&](const LogicalFolder& a, const LogicalFolder& b) { return byName(b, a); });
        break;
    case FolderSortOrder::repoCountDescending:
        std::stable_sort(folders.begin(), folders.end(), [&](const LogicalFolder& a, const LogicalFolder& b) {
            // A folder without repositories is missing from the hash and counts as 0. With counts
            // B 3, C 1 and A 3, the order is A, B, C.
            const int countA = counts.value(a.id), countB = counts.value(b.id);
            return countA != countB ? countA > countB : byName(a, b);
        });
        break;
    case FolderSortOrder::recentActivity:
        // A folder without repositories has no activity: an invalid date, older than every other.
        std::stable_sort(folders.begin(), folders.end(), [&](const LogicalFolder& a, const LogicalFolder& b) {
            const QDateTime activityA = newestActivity.value(a.id), activityB = newestActivity.value(b.id);
            if (activityA.isValid() != activityB.isValid()) return activityA.isValid();
            return activityA != activityB ? activityA > activityB : byName(a, b);
        });
        break;
    }
    return folders;
}

void WorkspaceStore::updateLogicalFolderTint(const QUuid& id, FolderTint tint) {
    const qsizetype index = indexOfFolder(id);
    if (index < 0) return;
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) { folders[index].tint = tint; });
    persistWorkspace();
}

void WorkspaceStore::updateLogicalFolderSymbol(const QUuid& id, const QString& symbolName) {
    const qsizetype index = indexOfFolder(id);
    if (index < 0) return;
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) { folders[index].symbolName = symbolName; });
    persistWorkspace();
}

// Moves one folder by `direction` places in the order the user sees: -1 is one up, 1 is one down.
// A move past either end is dropped before the freeze, so it leaves the sort order as it was.
void WorkspaceStore::moveLogicalFolder(const QUuid& id, int direction) {
    const QList<LogicalFolder> displayed = displayedLogicalFolders();
    const auto found = std::find_if(displayed.cbegin(), displayed.cend(),
                                    [&](const LogicalFolder& folder) { return folder.id == id; });
    if (found == displayed.cend()) return;
    const qsizetype position = found - displayed.cbegin();
    const qsizetype target = position + direction;
    if (target < 0 || target >= displayed.size()) return;
    const bool switchedToManual = freezeDisplayedFolderOrder();
    // Both positions were taken from the displayed order; they fit the stored list because the
    // freeze has just made the two the same.
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) { folders.move(position, target); });
    persistWorkspace();
    if (switchedToManual) showManualSortToast();
}

// Moves several folders to one place, with offsets counted in the displayed order. The freeze
// comes first so that they index the stored list correctly.
void WorkspaceStore::moveLogicalFolders(const QList<int>& fromOffsets, int toOffset) {
    const bool switchedToManual = freezeDisplayedFolderOrder();
    mutateLogicalFolders([&](QList<LogicalFolder>& folders) {
        // The destination is a position before the move; the moved folders keep their relative order.
        QList<int> sources = fromOffsets;
        std::sort(sources.begin(), sources.end());
        sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
        // Offsets outside the list are dropped, and duplicates were removed above, so each folder
        // is moved once at most.
        sources.removeIf([&](int offset) { return offset < 0 || offset >= folders.size(); });
        QList<LogicalFolder> moved, kept;
        int destination = std::clamp(toOffset, 0, int(folders.size()));
        for (int offset = 0; offset < folders.size(); ++offset) {
            if (sources.contains(offset)) {
                moved.append(folders[offset]);
                // Each moved folder that stood before the destination leaves a gap there, so the
                // insertion point shifts down by one. Moving offsets 0 and 2 of A, B, C, D to 3
                // gives 3 - 2 = 1; A and C go into B, D at 1, making B, A, C, D.
                if (offset < toOffset) --destination;
            } else {
                kept.append(folders[offset]);
            }
        }
        for (qsizetype index = 0; index < moved.size(); ++index) kept.insert(destination + index, moved[index]);
        folders = kept;
    });
    persistWorkspace();
    if (switchedToManual) showManualSortToast();
}

// The signal is sent only on a real change, while saving and the toast follow every call. The
// stored folder order is not touched, so returning to manual brings it back.
void WorkspaceStore::setFolderSortOrder(FolderSortOrder order) {
    if (m_folderSortOrder != order) {
        m_folderSortOrder = order;
        Q_EMIT folderSortOrderChanged();
    }
    persistWorkspace();
    showToast(QStringLiteral("Folders sorted: ") + rawValue(order), QStringLiteral("arrow.up.arrow.down"));
}

// Files the repository under `folderID`, or takes it out of its folder when there is none. An
// unknown repository is ignored.
void WorkspaceStore::assignRepository(const QUuid& repositoryID, const std::optional<QUuid>& folderID) {
    const auto found = std::find_if(m_repositories.cbegin(), m_repositories.cend(),
                                    [&](const RepositoryItem& item) { return item.id == repositoryID; });
    if (found == m_repositories.cend()) return;
    const qsizetype index = found - m_repositories.cbegin();
    // The name is copied before the change, since `found` may no longer be valid after it.
    const QString name = found->name;
    mutateRepositories([&](QList<RepositoryItem>& repositories) { repositories[index].logicalFolderID = folderID; });
    persistWorkspace();
    const qsizetype folderIndex = folderID ? indexOfFolder(*folderID) : -1;
    if (folderIndex >= 0)
        showToast(QStringLiteral("Moved ") + name + QStringLiteral(" to ") + m_logicalFolders[folderIndex].name,
                  QStringLiteral("folder"));
    else
        showToast(QStringLiteral("Removed ") + name + QStringLiteral(" from folder"), QStringLiteral("folder.badge.minus"));
}

// Answers the folder's position in the stored order, not the displayed one, or -1 when no folder
// has this ID.
qsizetype WorkspaceStore::indexOfFolder(const QUuid& id) const {
    const auto found = std::find_if(m_logicalFolders.cbegin(), m_logicalFolders.cend(),
                                    [&](const LogicalFolder& folder) { return folder.id == id; });
    return found == m_logicalFolders.cend() ? -1 : found - m_logicalFolders.cbegin();
}

// Makes the displayed order the stored, manual one. Answers whether it switched, so callers can
// tell the user once their move is done.
bool WorkspaceStore::freezeDisplayedFolderOrder() {
    if (m_folderSortOrder == FolderSortOrder::manual) return false;
    // This must come before the sort order changes: once it is manual, displayedLogicalFolders
    // returns the stored list and the order on screen would be lost.
    setLogicalFolders(displayedLogicalFolders());
    m_folderSortOrder = FolderSortOrder::manual;
    Q_EMIT folderSortOrderChanged();
    return true;
}

void WorkspaceStore::showManualSortToast() {
    showToast(QStringLiteral("Folder sorting switched to Manual"), QStringLiteral("line.3.horizontal"));
}
