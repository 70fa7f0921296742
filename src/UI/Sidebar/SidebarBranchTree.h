#pragma once

#include "Core/Models/RefModels.h"

#include <QList>
#include <QString>

// One folder of the sidebar's branch tree: the local branches whose name starts with `prefix` and "/".
struct BranchFolderGroup {
    QString prefix{};
    QList<Branch> branches{};  // in the repository's order

    bool operator==(const BranchFolderGroup&) const = default;
};

// How the sidebar lays out local branches: names without "/" at the top level, the others in one level of
// folders named by their first "/" piece. Folders are one level deep: "feature/ui/login" sits in "feature"
// and shows as "ui/login". The repository's branch order is kept everywhere; only folders are sorted.
namespace SidebarBranchTree {

QList<Branch> localBranches(const QList<Branch>& branches);
QList<Branch> rootLocalBranches(const QList<Branch>& branches);
// Folders in code-point order of their prefix, so "Release" comes before "feature".
QList<BranchFolderGroup> groupedLocalBranches(const QList<Branch>& branches);
// The name shown inside the folder `prefix`: the name less the prefix and its "/".
QString displayName(const Branch& branch, const QString& prefix);

}
