#include "Core/GitEngine/PushDestination.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RemoteRefspecs.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

namespace {

GitCLIResult run(const RepositoryActor& actor, const QStringList& arguments, const GitRunOptions& options = {}) {
    GitRunOptions allowingFailure = options;
    allowingFailure.allowNonZeroExit = true;
    return actor.cli().run(arguments, actor.repositoryURL(), allowingFailure);
}

// The fields of `format` for the local branch `branch`, each empty when git has no value for it.
QList<QString> branchFields(const RepositoryActor& actor, const QString& branch, const QStringList& format) {
    const QString output =
        run(actor, {"for-each-ref", QStringLiteral("--format=") + format.join(QStringLiteral("%1f")), fullBranchRef(branch)})
            .stdout;
    const auto lines = GitOutputText::nonEmptyLines(output);
    QList<QString> values;
    const auto fields = lines.isEmpty() ? QList<QStringView>{} : GitOutputText::fields(lines.first());
    for (qsizetype index = 0; index < format.size(); ++index) values.append(fields.value(index).toString());
    return values;
}

// Whether `commit` is in the branch or in one of the tips it had before (its reflog): the branch once
// held it, so a rewrite of the branch took it in or let it go knowingly.
bool wasOnceInBranch(const RepositoryActor& actor, const QString& branch, const QString& commit) {
    const QString branchRef = fullBranchRef(branch);
    QString revisions = commit + u'\n' + u'^' + branchRef + u'\n';
    const QString reflog = run(actor, {"reflog", "show", "--format=%H", branchRef, "--"}).stdout;
    for (const QStringView tip : GitOutputText::nonEmptyLines(reflog)) revisions += u'^' + tip.toString() + u'\n';
    const GitCLIResult outside = run(actor, {"rev-list", "--max-count=1", "--stdin"}, {.standardInput = revisions.toUtf8()});
    return outside.exitCode == 0 && outside.stdout.trimmed().isEmpty();
}

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

// The remote-tracking ref that follows `remoteRef` on `remote`, by the remote's fetch refspecs, as git
// finds it after a push; empty when none does (a remote that fetches other branches only, or has only a
// URL).
QString trackingRefOf(const RepositoryActor& actor, const QString& remote, const QString& remoteRef) {
    const auto tracking = GitRefspecs::destinationOf(configuredRefspecs(actor, remote, /*forPush*/ false), remoteRef);
    return tracking ? tracking->ref : QString();
}

PushDestination destinationOn(const RepositoryActor& actor, const QString& remote, const QString& remoteRef,
                              bool force = false) {
    return {remote, remoteRef, trackingRefOf(actor, remote, remoteRef), force};
}

// A mirror remote takes every ref at once ("git push --mirror"); git refuses a push of one branch to it.
void requireNotMirror(const RepositoryActor& actor, const QString& branch, const QString& remote) {
    const QString mirror =
        run(actor, {"config", "--type=bool", "--get", QStringLiteral("remote.") + remote + QStringLiteral(".mirror")})
            .stdout.trimmed();
    if (mirror == u"true")
        throw GitCLIError::invalidArgument(
            QStringLiteral("%1 is a mirror remote: it takes only a push of every ref at once, so %2 cannot be "
                           "pushed to it on its own. Push the whole repository to %1, or push %2 to another remote.")
                .arg(remote, quoted(branch)));
}

}  // namespace

PushDestination configuredPushDestination(const RepositoryActor& actor, const QString& branch) {
    const QList<QString> field =
        branchFields(actor, branch, {"%(push:remotename)", "%(upstream:remotename)", "%(upstream:remoteref)"});
    const QString& remote = field[0];
    const QString& upstreamRef = field[2];
    if (remote.isEmpty())
        throw GitCLIError::invalidArgument(quoted(branch) +
                                           QStringLiteral(" has no upstream and no push remote: publish it first."));
    requireNotMirror(actor, branch, remote);
    // remote.<name>.push decides alone where it is set: push.default has no say then.
    const QList<GitRefspecs::Refspec> pushRefspecs = configuredRefspecs(actor, remote, /*forPush*/ true);
    const QString ownName = fullBranchRef(branch);
    if (!pushRefspecs.isEmpty()) {
        const auto mapped = GitRefspecs::pushedDestinationOf(pushRefspecs, ownName);
        if (!mapped)
            throw GitCLIError::invalidArgument(
                QStringLiteral("Git would not push %1 to %2: remote.%2.push sends other refs only. Name %1 there, "
                               "or push it to another remote.")
                    .arg(quoted(branch), remote));
        return destinationOn(actor, remote, mapped->ref, mapped->force);
    }

    // A branch without an upstream goes where "git push <remote> <branch>" sends it: the branch of its name.
    if (upstreamRef.isEmpty()) return destinationOn(actor, remote, ownName);
    // As plain "git push" picks the destination: push.default decides, and whether the push remote is the
    // upstream's.
    const QString mode = configuredPushDefault(actor);
    const bool toUpstreamsRemote = remote == field[1];
    if (mode == u"nothing")
        throw GitCLIError::invalidArgument(
            QStringLiteral("Git would not push %1: push.default is \u201Cnothing\u201D, so a push must name what it sends.")
                .arg(quoted(branch)));
    const bool pushesToUpstream = mode == u"upstream" || mode == u"tracking";
    const bool pushesSimply = mode.isEmpty() || mode == u"simple";
    if (pushesToUpstream && !toUpstreamsRemote)
        throw GitCLIError::invalidArgument(
            QStringLiteral("Git would not push %1 to %2: push.default \u201Cupstream\u201D pushes a branch only to the "
                           "remote it tracks, and %2 is not the remote it tracks (%3). Push it to %3, or name the "
                           "branch it goes to in remote.%2.push.")
                .arg(quoted(branch), remote, field[1]));
    if (pushesToUpstream) return destinationOn(actor, remote, upstreamRef);
    if (pushesSimply && toUpstreamsRemote && upstreamRef != ownName)
        throw GitCLIError::invalidArgument(
            QStringLiteral("Git would not push %1: it tracks %2 on %3, a branch of another name, and push.default "
                           "sends a branch only to its own name. Track a branch of its own name, or set "
                           "push.default to \u201Cupstream\u201D.")
                .arg(quoted(branch), quoted(localBranchOfRef(upstreamRef).value_or(upstreamRef)), remote));
    // "current", "matching", and "simple" to a remote other than the upstream's: the branch of its own name.
    return destinationOn(actor, remote, ownName);
}

PushDestination namedPushDestination(const RepositoryActor& actor, const QString& branch, const QString& remote) {
    requireNotMirror(actor, branch, remote);
    // remote.<remote>.push first, as git maps the branch's full name by it.
    const QString ownName = fullBranchRef(branch);
    if (const auto mapped = GitRefspecs::destinationOf(configuredRefspecs(actor, remote, /*forPush*/ true), ownName))
        return destinationOn(actor, remote, mapped->ref, mapped->force);
    // push.default "upstream" names the upstream's branch whatever remote is named.
    const QString mode = configuredPushDefault(actor);
    const QString upstreamRef = branchFields(actor, branch, {"%(upstream:remoteref)"})[0];
    return destinationOn(actor, remote,
                         (mode == u"upstream" || mode == u"tracking") && !upstreamRef.isEmpty() ? upstreamRef : ownName);
}

QString configuredPushDefault(const RepositoryActor& actor) {
    return run(actor, {"config", "--get", "push.default"}).stdout.trimmed();
}

bool hasUpstream(const RepositoryActor& actor, const QString& branch) {
    return !branchFields(actor, branch, {"%(upstream)"})[0].isEmpty();
}

QString configuredPushRemote(const RepositoryActor& actor, const QString& branch) {
    return branchFields(actor, branch, {"%(push:remotename)"})[0];
}

QString publishingRemote(const RepositoryActor& actor, const QString& branch) {
    const QString configured = configuredPushRemote(actor, branch);
    if (!configured.isEmpty()) return configured;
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

QStringList pushToDestination(const RepositoryActor& actor, const QString& branch, const PushDestination& destination,
                              bool forceWithLease) {
    const QStringList lease = forceWithLease ? leasedForce(actor, branch, destination) : QStringList{};
    const QString force = destination.force ? QStringLiteral("+") : QString();
    return lease + QStringList{"--end-of-options", destination.remote,
                               force + fullBranchRef(branch) + u':' + destination.remoteRef};
}

QStringList leasedForce(const RepositoryActor& actor, const QString& branch, const PushDestination& destination) {
    const QString expected =
        destination.trackingRef.isEmpty()
            ? QString()
            : run(actor, {"rev-parse", "--verify", "--quiet", "--end-of-options", destination.trackingRef + "^{commit}"})
                  .stdout.trimmed();
    if (!expected.isEmpty() && !wasOnceInBranch(actor, branch, expected))
        throw GitCLIError::invalidArgument(
            QStringLiteral("%1 on %2 has commits that %3 never had: pull them first, or the push would overwrite them.")
                .arg(localBranchOfRef(destination.remoteRef).value_or(destination.remoteRef), destination.remote,
                     branch));
    return {QStringLiteral("--force-with-lease=") + destination.remoteRef + u':' + expected};
}
