#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/OutcomeJudgedByState.h"
#include "Core/Models/BranchRef.h"

// `git checkout` (2.39) takes no "--end-of-options": names are guarded, and the "--" that ends each checkout
// makes git read the name as a branch or start point only, never as a path of the same name. Checkouts run
// quiet, so what git prints on a failure is its error or the post-checkout hook's own text.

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

// Runs a checkout that leaves HEAD on the local branch `name`, judged by whether it got there.
std::optional<QString> checkoutOntoBranch(const RepositoryActor& actor, const QStringList& arguments,
                                          const QString& name) {
    const QString branchRef = QStringLiteral("refs/heads/") + name;
    return runJudgedByState(actor, arguments, [&actor, &branchRef] {
        return actor.cli()
                   .run({"symbolic-ref", "--quiet", "HEAD"}, actor.repositoryURL(), {.allowNonZeroExit = true})
                   .stdout.trimmed() == branchRef;
    });
}

}  // namespace

std::optional<QString> RepositoryActor::checkoutBranch(const QString& name) const {
    requireNotOption(name, "branch name");
    return checkoutOntoBranch(*this, {"checkout", "--quiet", name, "--"}, name);
}

std::optional<QString> RepositoryActor::createBranch(const QString& name, bool checkout,
                                                     const std::optional<QString>& startPoint) const {
    requireNotOption(name, "branch name");
    const QStringList start = startPoint ? QStringList{*startPoint} : QStringList{};
    if (startPoint) requireNotOption(*startPoint, "revision");
    if (checkout) return checkoutOntoBranch(*this, QStringList{"checkout", "--quiet", "-b", name} + start + QStringList{"--"}, name);
    git(QStringList{"branch", "--end-of-options", name} + start);
    return std::nullopt;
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

std::optional<QString> RepositoryActor::checkoutTrackingRemoteBranch(const QString& remote,
                                                                     const QString& branchName) const {
    requireNotOption(remote, "remote");
    requireNotOption(branchName, "branch name");
    return checkoutOntoBranch(*this, {"checkout", "--quiet", "-b", branchName, "--track", remote + '/' + branchName, "--"},
                              branchName);
}
