#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/Models/BranchRef.h"

// `git checkout` (2.39) takes no "--end-of-options": names are guarded, and the "--" that ends each checkout
// makes git read the name as a branch or start point only, never as a path of the same name.

namespace {

// The branch `name` as a command that takes any revision must be given it, asked of git at the moment of
// use; a name that is no local branch (a remote-tracking one) stays as it is.
QString branchRevision(const RepositoryActor& actor, const QString& name) {
    const bool tagOfTheNameExists = actor.cli()
                                        .run({"show-ref", "--verify", "--quiet", QStringLiteral("refs/tags/") + name},
                                             actor.repositoryURL(), {.allowNonZeroExit = true})
                                        .exitCode == 0;
    return unambiguousBranchRef(name, tagOfTheNameExists && actor.hasLocalBranch(name));
}

}  // namespace

void RepositoryActor::checkoutBranch(const QString& name) const {
    requireNotOption(name, "branch name");
    git({"checkout", name, "--"});
}

void RepositoryActor::createBranch(const QString& name, bool checkout, const std::optional<QString>& startPoint) const {
    requireNotOption(name, "branch name");
    const QStringList start = startPoint ? QStringList{*startPoint} : QStringList{};
    if (startPoint) requireNotOption(*startPoint, "revision");
    if (checkout)
        git(QStringList{"checkout", "-b", name} + start + QStringList{"--"});
    else
        git(QStringList{"branch", "--end-of-options", name} + start);
}

void RepositoryActor::restoreBranch(const QString& name, const QString& sha) const {
    requireNotOption(name, "branch name");
    requireNotOption(sha, "commit");
    git({"branch", "--end-of-options", name, sha});
}

void RepositoryActor::mergeBranch(const QString& name) const {
    requireNotOption(name, "branch name");
    git({"merge", "--end-of-options", branchRevision(*this, name)});
}

void RepositoryActor::rebaseOnto(const QString& upstream) const {
    requireNotOption(upstream, "branch name");
    git({"rebase", "--end-of-options", branchRevision(*this, upstream)});
}

void RepositoryActor::setBranchUpstream(const QString& branchName, const std::optional<QString>& upstreamRef) const {
    requireNotOption(branchName, "branch name");
    if (upstreamRef && !upstreamRef->isEmpty()) {
        requireNotOption(*upstreamRef, "upstream");
        git({"branch", "--set-upstream-to=" + *upstreamRef, "--end-of-options", branchName});
    } else {
        git({"branch", "--unset-upstream", "--end-of-options", branchName});
    }
}

void RepositoryActor::checkoutTrackingRemoteBranch(const QString& remote, const QString& branchName) const {
    requireNotOption(remote, "remote");
    requireNotOption(branchName, "branch name");
    git({"checkout", "-b", branchName, "--track", remote + '/' + branchName, "--"});
}
