#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "Core/GitEngine/OutcomeJudgedByState.h"
#include "Core/GitEngine/PushReport.h"
#include "Core/GitEngine/StoppedPick.h"
#include "Core/Models/BranchRef.h"
#include "Core/Models/ShortCommitID.h"

#include <QDir>
#include <QFileInfo>

// Revisions and names follow "--end-of-options" wherever the subcommand accepts it. `git reset` and
// `git checkout` (git 2.39) do not, so there the revision is guarded alone and "--" after it keeps it from
// being read as a path.

void RepositoryActor::cherryPick(const QString& sha) const {
    requireNotOption(sha, "commit");
    try {
        git({"cherry-pick", "--end-of-options", sha});
    } catch (const GitCLIError& error) {
        // A pick whose change is already here is left in progress by git: it is ended, and said so in plain words.
        if (!isStoppedWithNothingToCommit(*this, QStringLiteral("CHERRY_PICK_HEAD"))) throw;
        git({"cherry-pick", "--skip"});
        throw GitCLIError::nonZeroExit(
            error.command(), error.exitCode(),
            QStringLiteral("The changes of %1 are already on this branch; nothing was cherry-picked.").arg(shortCommitID(sha)));
    }
}

void RepositoryActor::revertCommit(const QString& sha) const {
    requireNotOption(sha, "commit");
    const QString messageFile = QDir(resolveGitDirURL()).filePath(QStringLiteral("MERGE_MSG"));
    const bool hadMessage = QFileInfo::exists(messageFile);
    try {
        git({"revert", "--no-edit", "--end-of-options", sha});
    } catch (const GitCLIError& error) {
        // A revert whose change is already undone here ends as cherry-pick's does, said in plain words. Git
        // stops such a revert in progress only after a conflict resolved to what the branch holds; otherwise
        // it stops nothing and leaves the revert's message, which the next commit would take up.
        if (isStoppedWithNothingToCommit(*this, QStringLiteral("REVERT_HEAD")))
            git({"revert", "--skip"});
        else if (!hadMessage && QFileInfo::exists(messageFile) &&
                 git({"rev-parse", "-q", "--verify", "REVERT_HEAD"}, {.allowNonZeroExit = true}).exitCode != 0 &&
                 git({"diff", "--cached", "--quiet", "HEAD", "--"}, {.allowNonZeroExit = true}).exitCode == 0)
            git({"revert", "--quit"});
        else
            throw;
        throw GitCLIError::nonZeroExit(
            error.command(), error.exitCode(),
            QStringLiteral("The changes of %1 are already undone on this branch; nothing was reverted.").arg(shortCommitID(sha)));
    }
}

void RepositoryActor::deleteBranch(const QString& name, bool force) const {
    requireNotOption(name, "branch name");
    git({"branch", force ? "-D" : "-d", "--end-of-options", name});
}

void RepositoryActor::renameBranch(const QString& oldName, const QString& newName) const {
    requireNotOption(oldName, "branch name");
    requireNotOption(newName, "branch name");
    git({"branch", "-m", "--end-of-options", oldName, newName});
}

void RepositoryActor::deleteRemoteBranch(const QString& remote, const QString& branchName) const {
    requireNotOption(remote, "remote");
    requireNotOption(branchName, "branch name");
    // By its full name: a bare name would delete a tag of that name on the remote when the branch is
    // already gone there, and is refused as ambiguous while both exist.
    // Judged per push URL: deleted once every URL let the branch go.
    runJudgedPush(*this, {"push", "--delete", "--end-of-options", remote, fullBranchRef(branchName)}, remote);
}

QList<Commit> RepositoryActor::loadCommits(const std::optional<QString>& ref, int limit) const {
    QStringList arguments = QStringList{"log"} + GitLogArguments::history();
    arguments << "--topo-order" << "-n" << QString::number(limit);
    if (ref && !ref->isEmpty()) {
        requireNotOption(*ref, "revision");
        arguments << "--end-of-options" << *ref;
    } else {
        arguments << "--exclude=refs/stash" << "--all";
    }
    arguments << "--";
    GitRunOptions options;
    options.allowNonZeroExit = true;
    return GitParsers::parseCommitLog(git(arguments, options).stdout);
}

void RepositoryActor::reset(const QString& target, GitResetMode mode) const {
    requireNotOption(target, "revision");
    git({"reset", flag(mode), target, "--"});
}

std::optional<QString> RepositoryActor::checkoutCommit(const QString& sha) const {
    requireNotOption(sha, "commit");
    const GitRunOptions read{.allowNonZeroExit = true};
    const QString commit = commitRevision(sha);
    const QString target = git({"rev-parse", "--verify", "--quiet", "--end-of-options", commit}, read).stdout.trimmed();
    // Reached: HEAD detached at that commit. Given the bare hash, git would switch to a branch of that name.
    // Detached there already, git has nothing to move and runs the hook all the same.
    const auto isDetachedThere = [this, &target, &read] {
        return !target.isEmpty() && git({"symbolic-ref", "--quiet", "HEAD"}, read).exitCode != 0 &&
               git({"rev-parse", "--verify", "--quiet", "HEAD"}, read).stdout.trimmed() == target;
    };
    return runJudgedByState(*this, {"checkout", "--quiet", "--detach", commit, "--"}, isDetachedThere,
                            AlreadyThere::askWithoutHooks)
        .hookWarning;
}

void RepositoryActor::createTag(const QString& name, const std::optional<QString>& message, const QString& at) const {
    requireNotOption(name, "tag name");
    requireNotOption(at, "revision");
    const QString trimmedMessage = message ? message->trimmed() : QString();
    if (trimmedMessage.isEmpty())
        git({"tag", "--end-of-options", name, at});
    else
        // Git strips lines beginning with "#" from a tag's message by default; here they are text.
        git({"tag", "-a", "--cleanup=whitespace", "-m", trimmedMessage, "--end-of-options", name, at});
}

void RepositoryActor::deleteTag(const QString& name) const {
    requireNotOption(name, "tag name");
    git({"tag", "-d", "--end-of-options", name});
}

bool RepositoryActor::pushTag(const QString& name, const QString& remote) const {
    requireNotOption(name, "tag name");
    requireNotOption(remote, "remote");
    // By its full name, so a branch of the same name neither stands in for it nor makes it ambiguous.
    // Sent unless every push URL already held the tag as it is here.
    return runJudgedPush(*this, {"push", "--end-of-options", remote, "refs/tags/" + name}, remote);
}
