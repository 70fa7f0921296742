#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/PushDestination.h"
#include "Core/GitEngine/PushReport.h"
#include "Core/Models/BranchRef.h"

// Every transfer streams git's progress lines, from both of its output streams, to the caller's handler
// when there is one. Remote and branch names follow "--end-of-options"; branches go in full, on both sides.
// A push is judged per push URL (runJudgedPush): where git failed only after every URL took it (a hook
// refusing the remote-tracking refs), it is done, and git's words stay in the activity log.

namespace {

// A forced push that names nothing leases what git's own lease covers, a branch pushed to its upstream of
// the same name, and "--force-if-includes" asks that the remote's tip was once in the branch.
const QStringList gitsOwnLease{QStringLiteral("--force-with-lease"), QStringLiteral("--force-if-includes")};

// "push --progress" that names nothing, so git's configuration decides where it goes. Under
// push.default=matching git would send every branch the remote also has (a forced push replacing them with
// older local copies): there the push keeps to the current branch as "simple" does.
QStringList plainPush(const RepositoryActor& actor) {
    QStringList arguments;
    if (configuredPushDefault(actor) == u"matching") arguments << "-c" << "push.default=simple";
    return arguments << "push" << "--progress";
}

// The lease of a plain forced push of the current branch `branch`: on the destination git reads for it.
// Where git has none, git refuses the push itself, in its own words.
QStringList leaseOfPlainPush(const RepositoryActor& actor, const QString& branch) {
    if (branch.isEmpty()) return gitsOwnLease;
    PushDestination destination;
    try {
        destination = configuredPushDestination(actor, branch);
    } catch (const GitCLIError&) {
        return gitsOwnLease;
    }
    return leasedForce(actor, branch, destination);
}

// The push of the named branch `branch` to `remote` (after "push" and its options): publishing, to where
// "git push <remote> <branch>" sends it, with "-u"; otherwise where git's configuration sends it when that
// is `remote`, else where "git push <remote> <branch>" sends it.
QStringList namedBranchPush(const RepositoryActor& actor, const QString& branch, const QString& remote,
                            bool publishing, bool forceWithLease) {
    if (publishing)
        return QStringList{"-u"} +
               pushToDestination(actor, branch, namedPushDestination(actor, branch, remote), forceWithLease);
    const PushDestination destination = configuredPushRemote(actor, branch) == remote
                                            ? configuredPushDestination(actor, branch)
                                            : namedPushDestination(actor, branch, remote);
    return pushToDestination(actor, branch, destination, forceWithLease);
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
    const QString branch = readHeadPosition().branchName;
    const bool leased = forceWithLease && !forceUnconditional;
    // A branch with an upstream goes by a plain push: git applies pushRemote, remote.pushDefault,
    // remote.<name>.push and push.default, and refuses in its own words where they name no destination. On a
    // detached HEAD git names what is missing.
    if (branch.isEmpty() || hasUpstream(*this, branch)) {
        QStringList arguments = plainPush(*this);
        if (forceUnconditional) arguments << "--force";
        if (leased) arguments << leaseOfPlainPush(*this, branch);
        const QString remote = branch.isEmpty() ? QString() : configuredPushRemote(*this, branch);
        return runJudgedPush(*this, arguments, remote, onProgress);
    }
    const QString remote = publishingRemote(*this, branch);
    QStringList arguments{"push", "--progress"};
    if (forceUnconditional) arguments << "--force";
    arguments << namedBranchPush(*this, branch, remote, /*publishing*/ true, leased);
    return runJudgedPush(*this, arguments, remote, onProgress);
}

bool RepositoryActor::pushWithOptions(const QString& remote, const QString& branch, bool setUpstream,
                                      bool forceWithLease, bool pushTags, const ProgressHandler& onProgress) const {
    // A branch is never passed without the remote before it.
    if (!remote.isEmpty() && !branch.isEmpty()) {
        requireNotOption(remote, "remote");
        requireNotOption(branch, "branch name");
        QStringList arguments{"push", "--progress"};
        if (pushTags) arguments << "--tags";
        arguments << namedBranchPush(*this, branch, remote, setUpstream, forceWithLease);
        return runJudgedPush(*this, arguments, remote, onProgress);
    }
    QStringList arguments = plainPush(*this);
    if (setUpstream) arguments << "-u";
    if (pushTags) arguments << "--tags";
    if (forceWithLease) arguments << gitsOwnLease;
    if (!remote.isEmpty()) {
        requireNotOption(remote, "remote");
        arguments << "--end-of-options" << remote;
    }
    const QString current = readHeadPosition().branchName;
    const QString pushedTo = !remote.isEmpty() || current.isEmpty() ? remote : configuredPushRemote(*this, current);
    return runJudgedPush(*this, arguments, pushedTo, onProgress);
}

bool RepositoryActor::pushSpecificBranch(const QString& branch, const QString& toRemote, bool setUpstream,
                                         bool forceWithLease, const ProgressHandler& onProgress) const {
    requireNotOption(toRemote, "remote");
    requireNotOption(branch, "branch name");
    if (branch.isEmpty())  // git names what is missing
        return runJudgedPush(*this, {"push", "--progress", "--end-of-options", toRemote, branch}, toRemote, onProgress);
    // The checked-out branch pushed where its configuration sends it is the plain push.
    if (!setUpstream && branch == readHeadPosition().branchName && hasUpstream(*this, branch) &&
        configuredPushRemote(*this, branch) == toRemote)
        return push(forceWithLease, false, onProgress);
    QStringList arguments{"push", "--progress"};
    arguments << namedBranchPush(*this, branch, toRemote, setUpstream, forceWithLease);
    return runJudgedPush(*this, arguments, toRemote, onProgress);
}
