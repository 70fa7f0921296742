/*
 * Computes proposals for sorting repositories into folders and applies a chosen list of them.
 * Applying edits local copies of the folder and repository lists, then sets both on the store,
 * persists the workspace and tells the user what moved. Folders are matched by id and name first,
 * then by name alone, and are created only when neither finds one.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/Library/AutoGroupProposals.h"
#include "Core/Library/LibraryNameOrder.h"
#include "Core/State/FolderTintPalette.h"

#include <QDir>

#include <algorithm>

QList<AutoGroupProposal> WorkspaceStore::computeAutoGroupProposals(AutoGroupStrategy strategy, bool onlyUngrouped,
                                                                   int minRepoCount) const {
    return AutoGroupProposals::compute(m_repositories, m_logicalFolders, strategy, onlyUngrouped, minRepoCount,
                                       QDir::homePath());
}

void WorkspaceStore::applyAutoGroupProposals(const QList<AutoGroupProposal>& proposals) {
    // An empty list changes nothing, saves nothing and shows no toast.
    if (proposals.isEmpty()) return;
    const LibraryNameOrder order;
    QList<LogicalFolder> folders = m_logicalFolders;
    QList<RepositoryItem> repositories = m_repositories;
    int movedCount = 0;
    int createdCount = 0;
    QSet<QUuid> targets;

    for (const AutoGroupProposal& proposal : proposals) {
        const QString name = proposal.folderName.trimmed();
        // A name that is blank after trimming names no folder, so its proposal is skipped.
        if (name.isEmpty()) continue;
        // The proposal's folder only while it still carries the name: a renamed proposal goes by its new name.
        auto target = std::find_if(folders.begin(), folders.end(), [&](const LogicalFolder& folder) {
            return proposal.existingFolderID == folder.id && order.same(folder.name, name);
        });
        // The search covers folders added earlier in this loop, so two proposals with the same new
        // name share one folder.
        if (target == folders.end())
            target = std::find_if(folders.begin(), folders.end(),
                                  [&](const LogicalFolder& folder) { return order.same(folder.name, name); });
        QUuid targetID;
        if (target != folders.end()) {
            targetID = target->id;
        } else {
            const LogicalFolder created{.name = name,
                                        .symbolName = QStringLiteral("folder.fill"),
                                        .tint = newFolderTint(folders.size()),
                                        .isExpanded = true};
            // The append may move the list's storage, so the id is taken from the local value and
            // not through an iterator.
            folders.append(created);
            ++createdCount;
            targetID = created.id;
        }
        targets.insert(targetID);
        for (const RepositoryItem& member : proposal.repositories) {
            // Members are looked up by id in the current list: one no longer there is skipped, and
            // one already in the target folder does not count as moved.
            const auto repository = std::find_if(repositories.begin(), repositories.end(),
                                                 [&](const RepositoryItem& item) { return item.id == member.id; });
            if (repository == repositories.end() || repository->logicalFolderID == targetID) continue;
            repository->logicalFolderID = targetID;
            ++movedCount;
        }
    }

    // Only the ascending name order is restored here; under any other order new folders stay at
    // the end.
    if (m_folderSortOrder == FolderSortOrder::nameAscending)
        std::stable_sort(folders.begin(), folders.end(),
                         [&](const LogicalFolder& a, const LogicalFolder& b) { return order.before(a.name, b.name); });
    setLogicalFolders(folders);
    setRepositories(repositories);
    persistWorkspace();

    if (movedCount == 0) {
        showToast(QStringLiteral("Repositories are already in those folders"), QStringLiteral("checkmark.circle"));
        return;
    }
    const qsizetype targetCount = targets.size();
    // With one folder created, three repositories moved and two targets this reads "Grouped 3
    // repositories into 2 folders"; with none created and a single move, "Moved 1 repository into
    // 1 folder".
    const QString title = QStringLiteral("%1%2 %3 into %4 %5")
                              .arg(createdCount > 0 ? u"Grouped " : u"Moved ")
                              .arg(movedCount)
                              .arg(movedCount == 1 ? u"repository" : u"repositories")
                              .arg(targetCount)
                              .arg(targetCount == 1 ? u"folder" : u"folders");
    showToast(title, createdCount > 0 ? QStringLiteral("wand.and.stars") : QStringLiteral("folder.fill"));
}
