#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/BranchRevision.h"
#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/OutcomeJudgedByState.h"
#include "Core/GitEngine/RemoteRefspecs.h"
#include "Core/Models/BranchRef.h"

// `git checkout` (2.39) takes no "--end-of-options": names are guarded, and the "--" that ends each checkout
// makes git read the name as a branch or start point only, never as a path of the same name. Checkouts run
// quiet, so what git prints on a failure is its error or the post-checkout hook's own text.

namespace {

// Runs a checkout that leaves HEAD on the local branch `name`, judged by whether it got there. Git also
// exits 0 having gone elsewhere: a name that is no local branch but a tag detaches HEAD on the tag.
std::optional<QString> checkoutOntoBranch(const RepositoryActor& actor, const QStringList& arguments,
                                          const QString& name) {
    const QString branchRef = fullBranchRef(name);
    const auto isOnBranch = [&actor, &branchRef] {
        return actor.cli()
                   .run({"symbolic-ref", "--quiet", "HEAD"}, actor.repositoryURL(), {.allowNonZeroExit = true})
                   .stdout.trimmed() == branchRef;
    };
    // On the branch already, git has nothing to switch ("Already on 'main'") and runs the hook all the same.
    const auto hookFailure = runJudgedByState(actor, arguments, isOnBranch, AlreadyThere::askWithoutHooks).hookWarning;
    if (!hookFailure && !isOnBranch())
        throw GitCLIError::invalidArgument(QStringLiteral("Git did not switch to the branch \u201C") + name +
                                           QStringLiteral("\u201D."));
    return hookFailure;
}

}  // namespace

std::optional<QString> RepositoryActor::checkoutBranch(const QString& name) const {
    requireNotOption(name, "branch name");
    // Given a name that is no local branch, git checks out whatever else the name reads as (a tag, refs/stash,
    // a commit) and detaches HEAD there. A branch that is only on one remote is made from it, as git's own
    // checkout would, but named in full; anything else is refused before HEAD moves.
    if (!hasLocalBranch(name)) {
        const QList<RemoteTrackingRef> remoteBranches = remoteTrackingRefsOf(*this, name);
        if (remoteBranches.size() == 1)
            return checkoutOntoBranch(*this,
                                      {"checkout", "--quiet", "-b", name, "--track", remoteBranches.first().ref, "--"},
                                      name);
        throw GitCLIError::invalidArgument(
            remoteBranches.isEmpty()
                ? QStringLiteral("There is no branch \u201C%1\u201D.").arg(name)
                : QStringLiteral("\u201C%1\u201D is a branch of more than one remote: check out the remote branch "
                                 "you mean.")
                      .arg(name));
    }
    // Git's checkout takes a local branch of the name before any other ref, and stays on it.
    return checkoutOntoBranch(*this, {"checkout", "--quiet", name, "--"}, name);
}

std::optional<QString> RepositoryActor::createBranch(const QString& name, bool checkout,
                                                     const std::optional<QString>& startPoint) const {
    requireNotOption(name, "branch name");
    if (startPoint) requireNotOption(*startPoint, "revision");
    const QStringList start = startPoint ? QStringList{startPointRevision(*this, *startPoint)} : QStringList{};
    if (checkout) return checkoutOntoBranch(*this, QStringList{"checkout", "--quiet", "-b", name} + start + QStringList{"--"}, name);
    git(QStringList{"branch", "--end-of-options", name} + start);
    return std::nullopt;
}

void RepositoryActor::restoreBranch(const QString& name, const QString& sha) const {
    requireNotOption(name, "branch name");
    requireNotOption(sha, "commit");
    git({"branch", "--end-of-options", name, commitRevision(sha)});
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
    // The remote-tracking branch in full: a local branch or a tag named "<remote>/<branch>" would win over it.
    return checkoutOntoBranch(*this,
                              {"checkout", "--quiet", "-b", branchName, "--track",
                               fullRemoteBranchRef(remote, branchName), "--"},
                              branchName);
}
