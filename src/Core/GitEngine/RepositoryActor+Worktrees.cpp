#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/GitEngine/RepositoryActor.h"

QList<WorktreeItem> RepositoryActor::loadWorktrees() const {
    try {
        const GitCLIResult listing =
            git({"worktree", "list", "--porcelain"}, {.allowNonZeroExit = true, .isBackgroundRead = true});
        return GitParsers::parseWorktrees(listing.stdout);
    } catch (const GitCLIError&) {
        return {};
    }
}

void RepositoryActor::addWorktree(const QString& path, const QString& branch, bool createNewBranch,
                                  const std::optional<QString>& baseRef) const {
    QStringList arguments{"worktree", "add"};
    if (createNewBranch) {
        if (const auto problem = branchNameProblem(branch)) throw GitCLIError::invalidArgument(*problem);
        arguments << "-b" << branch << "--" << path;
        if (baseRef && !baseRef->isEmpty()) arguments << *baseRef;
    } else {
        arguments << "--" << path << branch;
    }
    git(arguments);
}

void RepositoryActor::removeWorktree(const QString& path, bool force) const {
    QStringList arguments{"worktree", "remove"};
    if (force) arguments << "--force";
    arguments << "--" << path;
    git(arguments);
}

void RepositoryActor::pruneWorktrees() const {
    git({"worktree", "prune"});
}
