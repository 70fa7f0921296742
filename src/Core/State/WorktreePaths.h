#pragma once

#include "Core/Models/RefModels.h"

#include <QList>
#include <QString>

#include <optional>

// Where the add-worktree form puts a new worktree, and where it starts its branch.
namespace WorktreePaths {

// A folder beside the repository, named after the repository's library name and the branch:
// "~/src/app" named "app" with "feature/login page" gives "<home>/src/app-feature-login-page". The branch
// is trimmed and its "/" and blanks become "-"; a blank branch suggests nothing.
std::optional<QString> suggestedSiblingPath(const QString& repositoryLocalPath, const QString& repositoryName,
                                            const QString& branchName);

// A chosen folder with the branch, its "/" made "-", as one more component; the folder alone for an
// empty branch. Blanks stay: the person sees and can edit the result.
QString pathInChosenFolder(const QString& chosenFolder, const QString& branchName);

// The start point of a new branch: the current branch (named as `checkoutRef` names it from the listed
// `branches`), "HEAD" when the repository is detached (the status names that "Detached HEAD", which is no
// ref), none when it is unknown.
std::optional<QString> newBranchBaseRef(const QString& currentBranch, const QList<Branch>& branches);

}  // namespace WorktreePaths
