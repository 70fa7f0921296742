/*
 * Sorts a repository's local branches into the sidebar's top level and its folders. A slash in the
 * name decides the side: rootLocalBranches takes names without one, groupedLocalBranches those
 * with one, so each local branch lands in exactly one of the two. Remote branches are left out
 * throughout.
 */
#include "UI/Sidebar/SidebarBranchTree.h"

#include "Core/Models/CodePointOrder.h"

#include <QHash>

#include <algorithm>

namespace {

// The first non-empty "/" piece of the name; empty when it has none.
QStringView folderKey(QStringView name) {
    // Empty pieces are stepped over by moving start past each slash. For "feature/ui" the first
    // slash is at 7, so the piece is characters 0 to 6, "feature".
    qsizetype start = 0;
    while (start < name.size()) {
        const qsizetype slash = name.indexOf(u'/', start);
        const qsizetype end = slash < 0 ? name.size() : slash;
        if (end > start) return name.mid(start, end - start);
        start = end + 1;
    }
    return {};
}

}  // namespace

namespace SidebarBranchTree {

QList<Branch> localBranches(const QList<Branch>& branches) {
    QList<Branch> local;
    for (const Branch& branch : branches) {
        if (!branch.isRemote) local.append(branch);
    }
    return local;
}

QList<Branch> rootLocalBranches(const QList<Branch>& branches) {
    QList<Branch> root;
    for (const Branch& branch : branches) {
        if (!branch.isRemote && !branch.name.contains(u'/')) root.append(branch);
    }
    return root;
}

QList<BranchFolderGroup> groupedLocalBranches(const QList<Branch>& branches) {
    QList<BranchFolderGroup> groups;
    // Maps a prefix to its group's position, which stays valid because groups are only appended
    // until the loop ends.
    QHash<QStringView, qsizetype> groupOfKey;
    for (const Branch& branch : branches) {
        if (branch.isRemote || !branch.name.contains(u'/')) continue;
        const QStringView key = folderKey(branch.name);
        const auto found = groupOfKey.constFind(key);
        if (found != groupOfKey.cend()) {
            groups[*found].branches.append(branch);
            continue;
        }
        groups.append(BranchFolderGroup{.prefix = key.toString(), .branches = {branch}});
        // The key must outlive the hash: it views the group's own prefix.
        groupOfKey.insert(groups.last().prefix, groups.size() - 1);
    }
    // Sorts small key and index pairs instead of the groups. Prefixes are unique by now, so the
    // index merely says which group to fetch.
    QList<std::pair<QList<uint>, qsizetype>> order;
    order.reserve(groups.size());
    for (qsizetype i = 0; i < groups.size(); ++i) order.append({CodePointOrder::sortKey(groups[i].prefix), i});
    std::sort(order.begin(), order.end());
    QList<BranchFolderGroup> sorted;
    sorted.reserve(groups.size());
    // Each index occurs once, so every group is moved out a single time.
    for (const auto& [key, index] : order) sorted.append(std::move(groups[index]));
    return sorted;
}

// For "feature/ui/login" in "feature", 7 + 1 characters are dropped, leaving "ui/login".
QString displayName(const Branch& branch, const QString& prefix) { return branch.name.mid(prefix.size() + 1); }

}  // namespace SidebarBranchTree
