/*
 * Lists, adds, removes and prunes a repository's linked worktrees by running git's worktree
 * commands. Adding is judged by the listing afterwards rather than by git's exit code alone, so
 * the add path depends on the list path. Removal first asks the worktree itself whether commits
 * would be lost. Nothing is cached, so each listing is a fresh read.
 */
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitParsers+Conflicts.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/BranchRevision.h"
#include "Core/GitEngine/OutcomeJudgedByState.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QList<WorktreeItem> RepositoryActor::loadWorktrees() const {
    try {
        const GitCLIResult listing =
            git({"worktree", "list", "--porcelain"}, {.allowNonZeroExit = true, .isBackgroundRead = true});
        return GitParsers::parseWorktrees(listing.stdout);
    } catch (const GitCLIError&) {
        // Callers can't tell a failed read from an empty list; in addWorktree's check it counts as
        // not added.
        return {};
    }
}

std::optional<QString> RepositoryActor::addWorktree(const QString& path, const QString& branch, bool createNewBranch,
                                                    const std::optional<QString>& baseRef) const {
    QStringList arguments{"worktree", "add", "--quiet"};
    if (createNewBranch) {
        if (const auto problem = branchNameProblem(branch)) throw GitCLIError::invalidArgument(*problem);
        arguments << "-b" << branch << "--" << path;
        if (baseRef && !baseRef->isEmpty()) arguments << startPointRevision(*this, *baseRef);
    } else {
        arguments << "--" << path << branch;
    }
    // Reached: git lists a worktree at that folder (a relative path is read from the repository's folder).
    const QString folder = QDir(m_repositoryURL).absoluteFilePath(path);
    return runJudgedByState(*this, arguments, [this, &folder] {
        const QString wanted = QFileInfo(folder).canonicalFilePath();
        // A missing folder has an empty canonical path and would otherwise match a listed worktree
        // whose folder is also gone.
        if (wanted.isEmpty()) return false;
        const QList<WorktreeItem> worktrees = loadWorktrees();
        return std::any_of(worktrees.cbegin(), worktrees.cend(), [&wanted](const WorktreeItem& worktree) {
            return QFileInfo(worktree.path).canonicalFilePath() == wanted;
        });
    }).hookWarning;
}

void RepositoryActor::removeWorktree(const QString& path, bool force) const {
    // Commits made on a detached HEAD live only in that worktree, and git removes it without a word: the
    // commits would be left on no branch. Only force lets them go.
    if (!force && QFileInfo(path).isDir()) {
        // Run inside the worktree, so HEAD is its own. One hash is enough: a detached HEAD one
        // commit past main prints it, one at main's tip prints nothing.
        const GitCLIResult own = m_cli.run({"rev-list", "--max-count=1", "HEAD", "--not", "--branches", "--tags",
                                            "--remotes", "--"},
                                           path, {.allowNonZeroExit = true, .isBackgroundRead = true});
        if (own.exitCode == 0 && !own.stdout.trimmed().isEmpty())
            throw GitCLIError::invalidArgument(
                QStringLiteral("Worktree %1 was not removed: it has commits that are on no branch.")
                    .arg(QFileInfo(path).fileName()));
    }
    QStringList arguments{"worktree", "remove"};
    // Given once, this drops modified and untracked files, but git still refuses a locked
    // worktree.
    if (force) arguments << "--force";
    arguments << "--" << path;
    git(arguments);
}

void RepositoryActor::pruneWorktrees() const {
    git({"worktree", "prune"});
}
