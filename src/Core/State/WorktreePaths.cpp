/*
 * Works out worktree paths and a new branch's start point from strings alone. The functions share
 * no state, and an empty optional means the input gives nothing to suggest.
 */
#include "Core/State/WorktreePaths.h"

#include "Core/Models/BranchRef.h"
#include "Core/State/LocalPath.h"

#include <QDir>
#include <QFileInfo>

namespace WorktreePaths {

std::optional<QString> suggestedSiblingPath(const QString& repositoryLocalPath, const QString& repositoryName,
                                            const QString& branchName) {
    QString cleaned = branchName.trimmed();
    cleaned.replace(u'/', u'-').replace(u' ', u'-');
    if (cleaned.isEmpty()) return std::nullopt;
    // Cleaning drops a trailing slash first: without it "/src/app/" would have "/src/app" as its
    // parent, and the suggestion would land inside the repository.
    const QString parent = QFileInfo(QDir::cleanPath(expandedLocalPath(repositoryLocalPath))).path();
    return QDir(parent).filePath(repositoryName + u'-' + cleaned);
}

QString pathInChosenFolder(const QString& chosenFolder, const QString& branchName) {
    QString component = branchName;
    component.replace(u'/', u'-');
    return component.isEmpty() ? chosenFolder : QDir(chosenFolder).filePath(component);
}

std::optional<QString> newBranchBaseRef(const QString& currentBranch, const QList<Branch>& branches) {
    if (currentBranch.isEmpty()) return std::nullopt;
    return checkoutRef(currentBranch, branches);
}

}  // namespace WorktreePaths
