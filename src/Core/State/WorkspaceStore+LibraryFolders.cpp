#include "Core/State/WorkspaceStore.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>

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

QList<LogicalFolder> WorkspaceStore::displayedLogicalFolders() const {
    QList<LogicalFolder> folders = m_logicalFolders;
    if (m_folderSortOrder == FolderSortOrder::manual) return folders;

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&](const LogicalFolder& a, const LogicalFolder& b) {
        return collator.compare(a.name, b.name) < 0;
    };
    QHash<QUuid, int> counts;
    QHash<QUuid, QDateTime> newestActivity;
    for (const RepositoryItem& repository : m_repositories) {
        if (!repository.logicalFolderID) continue;
        ++counts[*repository.logicalFolderID];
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
        std::stable_sort(folders.begin(), folders.end(),
                         [&](const LogicalFolder& a, const LogicalFolder& b) { return byName(b, a); });
        break;
    case FolderSortOrder::repoCountDescending:
        std::stable_sort(folders.begin(), folders.end(), [&](const LogicalFolder& a, const LogicalFolder& b) {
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
