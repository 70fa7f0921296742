#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"

// Every transfer streams git's progress lines, from both of its output streams, to the caller's handler
// when there is one. Remote and branch names follow "--end-of-options".

namespace {

// A lease alone holds whenever the remote-tracking branch is where the remote is, and any fetch (the
// user's, or one made for a pull request) puts it there: work fetched but never taken into the branch
// would be overwritten. "--force-if-includes" also asks that the remote's tip was once in the branch.
const QStringList leasedForce{QStringLiteral("--force-with-lease"), QStringLiteral("--force-if-includes")};

// A push that names no branch pushes what push.default says, and "matching" would send every branch the
// remote also has (a forced push replacing them with older local copies): only the current branch goes.
const QStringList pushOfCurrentBranch{QStringLiteral("-c"), QStringLiteral("push.default=simple"),
                                      QStringLiteral("push"), QStringLiteral("--progress")};

const QString localBranchPrefix = QStringLiteral("refs/heads/");

// A local branch's upstream as its configuration names it.
struct Upstream {
    QString remote;     // a remote's name, or "." for a branch of this repository
    QString branchRef;  // the full name of the branch on that remote ("refs/heads/main")
};

std::optional<Upstream> upstreamOf(const RepositoryActor& actor, const QString& branch) {
    GitRunOptions options;
    options.allowNonZeroExit = true;
    const QString output = actor.cli()
                               .run({"for-each-ref", "--format=%(upstream:remotename)%1f%(upstream:remoteref)",
                                     localBranchPrefix + branch},
                                    actor.repositoryURL(), options)
                               .stdout;
    const auto lines = GitOutputText::nonEmptyLines(output);
    if (lines.isEmpty()) return std::nullopt;
    const auto fields = GitOutputText::fields(lines.first());
    if (fields.size() != 2 || fields[0].isEmpty() || fields[1].isEmpty()) return std::nullopt;
    return Upstream{fields[0].toString(), fields[1].toString()};
}

// What to push of `branch` to `remote`: the branch itself, or, when its upstream is a branch of that remote
// under another name, the branch onto that upstream, so the push updates the branch it tracks instead of
// creating one of the local name beside it.
QString pushRefspec(const RepositoryActor& actor, const QString& branch, const QString& remote) {
    if (branch.isEmpty()) return branch;
    const QString localRef = localBranchPrefix + branch;
    const auto upstream = upstreamOf(actor, branch);
    if (!upstream || upstream->remote != remote || upstream->branchRef == localRef) return branch;
    return localRef + ':' + upstream->branchRef;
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
            arguments << *branch;
        }
    }
    gitStreaming(arguments, onProgress);
}

bool RepositoryActor::push(bool forceWithLease, bool forceUnconditional, const ProgressHandler& onProgress) const {
    QStringList arguments = pushOfCurrentBranch;
    if (forceUnconditional)
        arguments << "--force";
    else if (forceWithLease)
        arguments << leasedForce;

    // On a detached HEAD there is no branch to name, and git refuses the push.
    const QString branch = git({"branch", "--show-current"}).stdout.trimmed();
    if (!branch.isEmpty()) {
        if (const auto upstream = upstreamOf(*this, branch)) {
            // An upstream of the same name (or a branch of this repository) is what a plain push updates.
            const QString localRef = localBranchPrefix + branch;
            if (upstream->remote != u"." && upstream->branchRef != localRef)
                arguments << "--end-of-options" << upstream->remote << localRef + ':' + upstream->branchRef;
        } else {
            arguments << "-u" << "--end-of-options" << publishingRemote(*this) << branch;
        }
    }
    return sentAnything(gitStreaming(arguments, onProgress));
}

bool RepositoryActor::pushWithOptions(const QString& remote, const QString& branch, bool setUpstream,
                                      bool forceWithLease, bool pushTags, const ProgressHandler& onProgress) const {
    QStringList arguments = pushOfCurrentBranch;
    if (setUpstream) arguments << "-u";
    if (forceWithLease) arguments << leasedForce;
    if (pushTags) arguments << "--tags";
    // A branch is never passed without the remote before it.
    if (!remote.isEmpty()) {
        requireNotOption(remote, "remote");
        arguments << "--end-of-options" << remote;
        if (!branch.isEmpty()) {
            requireNotOption(branch, "branch name");
            arguments << pushRefspec(*this, branch, remote);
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
    if (forceWithLease) arguments << leasedForce;
    // Both always, even when empty: git names what is missing.
    arguments << "--end-of-options" << toRemote << pushRefspec(*this, branch, toRemote);
    return sentAnything(gitStreaming(arguments, onProgress));
}
