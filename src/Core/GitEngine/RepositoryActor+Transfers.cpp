#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/PushTarget.h"
#include "Core/Models/BranchRef.h"

// Every transfer streams git's progress lines, from both of its output streams, to the caller's handler
// when there is one. Remote and branch names follow "--end-of-options"; branches go in full, on both sides.

namespace {

// A push that names no branch pushes what push.default says, and "matching" would send every branch the
// remote also has (a forced push replacing them with older local copies): only the current branch goes.
const QStringList pushOfCurrentBranch{QStringLiteral("-c"), QStringLiteral("push.default=simple"),
                                      QStringLiteral("push"), QStringLiteral("--progress")};

// A forced push that names no branch leases what git's own lease covers, a branch pushed to its upstream of
// the same name, and "--force-if-includes" asks that the remote's tip was once in the branch.
const QStringList gitsOwnLease{QStringLiteral("--force-with-lease"), QStringLiteral("--force-if-includes")};

// The refspec and, for a forced push, the lease of a push of `branch` to `remote`: onto the upstream when
// it is a branch of that remote under another name, so the push updates the branch it tracks instead of
// creating one of the local name beside it.
QStringList branchPush(const RepositoryActor& actor, const QString& branch, const QString& remote,
                       bool forceWithLease) {
    if (branch.isEmpty()) return {"--end-of-options", remote, branch};  // git names what is missing
    const PushTarget target = pushTarget(actor, branch, remote);
    const QStringList lease = forceWithLease ? leasedForce(actor, branch, target) : QStringList{};
    return lease + QStringList{"--end-of-options", remote, pushRefspec(branch, target)};
}

// The remote a branch without an upstream is published to: "origin" when there is one, otherwise the first
// remote, and "origin" again when there are none (git then names the problem).
QString publishingRemote(const RepositoryActor& actor) {
    QList<GitRemote> remotes;
    try {
        remotes = actor.loadRemotes();
    } catch (const GitCLIError&) {
        // Without the list the conventional name is the best guess.
    }
    const QString origin = QStringLiteral("origin");
    for (const GitRemote& remote : remotes)
        if (remote.name == origin) return origin;
    return remotes.isEmpty() ? origin : remotes.first().name;
}

// Whether a push that git finished sent anything: with nothing to update on the remote it says so
// ("Everything up-to-date", in the C locale every run has) and sends nothing.
bool sentAnything(const GitCLIResult& pushed) {
    QString lines = pushed.stderr;
    lines.replace(u'\r', u'\n');  // progress lines end at carriage returns
    return !GitOutputText::nonEmptyLines(lines).contains(QStringView(u"Everything up-to-date"));
}

}  // namespace

bool RepositoryActor::fetchAll(const ProgressHandler& onProgress) const {
    if (loadRemotes().isEmpty()) return false;
    gitStreaming({"fetch", "--all", "--prune", "--progress"}, onProgress);
    return true;
}

void RepositoryActor::pull(bool rebase, const ProgressHandler& onProgress) const {
    QStringList arguments{"pull", "--progress"};
    if (rebase) arguments << "--rebase";
    gitStreaming(arguments, onProgress);
}

void RepositoryActor::pullWithOptions(const QString& remote, const std::optional<QString>& branch, bool rebase,
                                      bool ffOnly, const ProgressHandler& onProgress) const {
    QStringList arguments{"pull", "--progress"};
    if (rebase) arguments << "--rebase";
    if (ffOnly) arguments << "--ff-only";
    // A branch is never passed without the remote before it.
    if (!remote.isEmpty()) {
        requireNotOption(remote, "remote");
        arguments << "--end-of-options" << remote;
        if (branch && !branch->isEmpty()) {
            requireNotOption(*branch, "branch name");
            arguments << fullBranchRef(*branch);
        }
    }
    gitStreaming(arguments, onProgress);
}

bool RepositoryActor::push(bool forceWithLease, bool forceUnconditional, const ProgressHandler& onProgress) const {
    QStringList arguments = pushOfCurrentBranch;
    if (forceUnconditional) arguments << "--force";

    // On a detached HEAD there is no branch to name, and git refuses the push. A branch of this repository
    // as the upstream is what a plain push updates.
    const QString branch = localBranchOfRef(git({"symbolic-ref", "--quiet", "HEAD"}, {.allowNonZeroExit = true})
                                                .stdout.trimmed())
                               .value_or(QString());
    const auto upstream = branch.isEmpty() ? std::nullopt : upstreamOf(*this, branch);
    const bool leased = forceWithLease && !forceUnconditional;
    if (upstream && upstream->remote != u".")
        arguments << branchPush(*this, branch, upstream->remote, leased);
    else if (!upstream && !branch.isEmpty())
        arguments << "-u" << branchPush(*this, branch, publishingRemote(*this), leased);
    else if (leased)
        arguments << gitsOwnLease;
    return sentAnything(gitStreaming(arguments, onProgress));
}

bool RepositoryActor::pushWithOptions(const QString& remote, const QString& branch, bool setUpstream,
                                      bool forceWithLease, bool pushTags, const ProgressHandler& onProgress) const {
    QStringList arguments = pushOfCurrentBranch;
    if (setUpstream) arguments << "-u";
    if (pushTags) arguments << "--tags";
    // A branch is never passed without the remote before it.
    if (!remote.isEmpty() && !branch.isEmpty()) {
        requireNotOption(remote, "remote");
        requireNotOption(branch, "branch name");
        arguments << branchPush(*this, branch, remote, forceWithLease);
    } else {
        if (forceWithLease) arguments << gitsOwnLease;
        if (!remote.isEmpty()) {
            requireNotOption(remote, "remote");
            arguments << "--end-of-options" << remote;
        }
    }
    return sentAnything(gitStreaming(arguments, onProgress));
}

bool RepositoryActor::pushSpecificBranch(const QString& branch, const QString& toRemote, bool setUpstream,
                                         bool forceWithLease, const ProgressHandler& onProgress) const {
    requireNotOption(toRemote, "remote");
    requireNotOption(branch, "branch name");
    QStringList arguments{"push", "--progress"};
    if (setUpstream) arguments << "-u";
    arguments << branchPush(*this, branch, toRemote, forceWithLease);
    return sentAnything(gitStreaming(arguments, onProgress));
}
