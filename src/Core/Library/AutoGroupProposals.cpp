/*
 * Proposes folders by grouping repositories under their parent directories and then by shared name
 * prefixes. compute picks the candidates, runs the folder stage unless the strategy is namePrefix,
 * and hands the repositories not yet grouped to namePrefixProposals unless the strategy is
 * parentFolder. Only smart runs both stages, and there the set of grouped ids keeps a repository
 * from being proposed twice. Both results are merged and sorted together at the end.
 */
#include "Core/Library/AutoGroupProposals.h"

#include "Core/Library/LibraryNameOrder.h"
#include "Core/State/LocalPath.h"

#include <QDir>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Whether some folder of `sortedParents` lies strictly below `path`, or `path` is "/" or the home folder.
bool isRootContainer(const QString& path, const QString& homePath, const QStringList& sortedParents) {
    // The plain text comparison needs both paths cleaned the same way; parentPath and compute pass
    // them through QDir::cleanPath.
    if (path == u"/" || path == homePath) return true;
    // The closing slash keeps siblings apart: for "/src/app" the search text is "/src/app/", which
    // "/src/app/web" matches and "/src/app-old" does not.
    const QString below = path.endsWith(u'/') ? path : path + u'/';
    // Every path that starts with `below` sorts right after it.
    const auto first = std::lower_bound(sortedParents.cbegin(), sortedParents.cend(), below);
    return first != sortedParents.cend() && first->startsWith(below);
}

std::optional<LogicalFolder> folderNamed(const QList<LogicalFolder>& folders, const QString& name,
                                         const LibraryNameOrder& order) {
    // The first match wins when several folders have names that compare equal.
    for (const LogicalFolder& folder : folders) {
        if (order.same(folder.name, name)) return folder;
    }
    return std::nullopt;
}

void sortByName(QList<RepositoryItem>& repositories, const LibraryNameOrder& order) {
    std::stable_sort(repositories.begin(), repositories.end(),
                     [&](const RepositoryItem& a, const RepositoryItem& b) { return order.before(a.name, b.name); });
}

}  // namespace

QString AutoGroupProposals::parentPath(const QString& localPath) {
    // Cleaning removes a trailing slash first, so "/src/app/" gives "/src" and not "/src/app".
    // "/app" gives "/", and a bare "app" has no slash and gives an empty path.
    const QString folder = QDir::cleanPath(expandedLocalPath(localPath));
    const qsizetype slash = folder.lastIndexOf(u'/');
    if (slash < 0) return {};
    return slash == 0 ? QStringLiteral("/") : folder.left(slash);
}

QList<AutoGroupProposal> AutoGroupProposals::compute(const QList<RepositoryItem>& repositories,
                                                     const QList<LogicalFolder>& folders, AutoGroupStrategy strategy,
                                                     bool onlyUngrouped, int minRepoCount, const QString& homePath) {
    const LibraryNameOrder order;
    const QString home = QDir::cleanPath(homePath);

    // Every repository counts for the root-container test, also those in a folder.
    QSet<QString> allParents;
    for (const RepositoryItem& repository : repositories) allParents.insert(parentPath(repository.localPath));
    QStringList sortedParents(allParents.cbegin(), allParents.cend());
    // isRootContainer does a binary search in this list, so it must be sorted by plain QString
    // order, not by the library's name order.
    std::sort(sortedParents.begin(), sortedParents.end());

    QList<RepositoryItem> candidates;
    for (const RepositoryItem& repository : repositories) {
        if (!onlyUngrouped || !repository.logicalFolderID) candidates.append(repository);
    }

    QList<AutoGroupProposal> subfolderProposals;
    QSet<QUuid> grouped;
    if (strategy != AutoGroupStrategy::namePrefix) {
        QMap<QString, QList<RepositoryItem>> byParent;
        for (const RepositoryItem& repository : std::as_const(candidates)) {
            const QString parent = parentPath(repository.localPath);
            // These repositories get no folder proposal, but under smart they stay ungrouped and
            // so reach the prefix stage.
            if (parent.isEmpty() || parent == u"/") continue;
            byParent[parent].append(repository);
        }
        for (auto group = byParent.cbegin(); group != byParent.cend(); ++group) {
            const QString& parent = group.key();
            const bool rootContainer = isRootContainer(parent, home, sortedParents);
            // The members are not marked as grouped here, so the prefix stage can still sort a
            // crowded home folder by name. The same holds for groups below the minimum size.
            if (strategy == AutoGroupStrategy::smart && rootContainer) continue;
            if (group->size() < minRepoCount) continue;
            const QString proposedName = parent.mid(parent.lastIndexOf(u'/') + 1);
            if (proposedName.isEmpty()) continue;
            const auto existing = folderNamed(folders, proposedName, order);
            QList<RepositoryItem> members = group.value();
            sortByName(members, order);
            if (strategy == AutoGroupStrategy::smart) {
                // Filled only for smart; the prefix stage below leaves these repositories out.
                for (const RepositoryItem& member : std::as_const(members)) grouped.insert(member.id);
            }
            const QString shownPath = abbreviatedLocalPath(parent);
            // The id keeps the full parent path, so "/a/lib" and "/b/lib" stay two proposals
            // although both are called "lib" and may point to the same existing folder.
            subfolderProposals.append(AutoGroupProposal{
                .id = QStringLiteral("folder:") + parent,
                .folderName = existing ? existing->name : proposedName,
                .detail = shownPath,
                .source = AutoGroupSource::subfolder(shownPath),
                .isRootContainer = rootContainer,
                .existingFolderID = existing ? std::optional<QUuid>(existing->id) : std::nullopt,
                .repositories = std::move(members),
            });
        }
    }

    QList<AutoGroupProposal> proposals = subfolderProposals;
    if (strategy != AutoGroupStrategy::parentFolder) {
        QList<RepositoryItem> left;
        for (const RepositoryItem& repository : std::as_const(candidates)) {
            if (!grouped.contains(repository.id)) left.append(repository);
        }
        // With a minimum of 1, a folder holding one repository is still proposed, while a prefix
        // needs two names to be shared at all.
        proposals.append(namePrefixProposals(left, folders, std::max(2, minRepoCount)));
    }

    std::stable_sort(proposals.begin(), proposals.end(), [&](const AutoGroupProposal& a, const AutoGroupProposal& b) {
        // Group size counts only within the same kind: a root container with ten repositories
        // comes after an ordinary group of two. Full ties keep folder proposals ahead of prefix
        // proposals, because the sort is stable and they were added first.
        if (a.isRootContainer != b.isRootContainer) return !a.isRootContainer;
        if (a.repositories.size() != b.repositories.size()) return a.repositories.size() > b.repositories.size();
        return order.before(a.folderName, b.folderName);
    });
    return proposals;
}
