#include "Core/GitEngine/PushDestination.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

namespace {

GitCLIResult run(const RepositoryActor& actor, const QStringList& arguments, const GitRunOptions& options = {}) {
    GitRunOptions allowingFailure = options;
    allowingFailure.allowNonZeroExit = true;
    return actor.cli().run(arguments, actor.repositoryURL(), allowingFailure);
}

// The fields of `format` for the local branch `branch`, each empty when git has no value for it.
QList<QString> branchFields(const RepositoryActor& actor, const QString& branch, const QStringList& format,
                            const GitRunOptions& options = {}) {
    const QString output =
        run(actor, {"for-each-ref", QStringLiteral("--format=") + format.join(QStringLiteral("%1f")), fullBranchRef(branch)},
            options)
            .stdout;
    const auto lines = GitOutputText::nonEmptyLines(output);
    QList<QString> values;
    const auto fields = lines.isEmpty() ? QList<QStringView>{} : GitOutputText::fields(lines.first());
    for (qsizetype index = 0; index < format.size(); ++index) values.append(fields.value(index).toString());
    return values;
}

// Configuration given to one git run through the environment: keys and values reach git whole, whatever a
// branch or remote name holds (a "-c key=value" argument would split a name holding "=").
GitRunOptions withConfiguration(const QList<std::pair<QString, QString>>& entries) {
    GitRunOptions options;
    options.extraEnvironment.insert(QStringLiteral("GIT_CONFIG_COUNT"), QString::number(entries.size()));
    for (qsizetype index = 0; index < entries.size(); ++index) {
        options.extraEnvironment.insert(QStringLiteral("GIT_CONFIG_KEY_%1").arg(index), entries[index].first);
        options.extraEnvironment.insert(QStringLiteral("GIT_CONFIG_VALUE_%1").arg(index), entries[index].second);
    }
    return options;
}

// Whether `commit` is in the branch or in one of the tips it had before (its reflog): the branch once
// held it, so a rewrite of the branch took it in or let it go knowingly.
bool wasOnceInBranch(const RepositoryActor& actor, const QString& branch, const QString& commit) {
    const QString branchRef = fullBranchRef(branch);
    QString revisions = commit + u'\n' + u'^' + branchRef + u'\n';
    const QString reflog = run(actor, {"reflog", "show", "--format=%H", branchRef, "--"}).stdout;
    for (const QStringView tip : GitOutputText::nonEmptyLines(reflog)) revisions += u'^' + tip.toString() + u'\n';
    const GitCLIResult outside = run(actor, {"rev-list", "--max-count=1", "--stdin"}, {.standardInput = revisions});
    return outside.exitCode == 0 && outside.stdout.trimmed().isEmpty();
}

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

}  // namespace

PushDestination configuredPushDestination(const RepositoryActor& actor, const QString& branch) {
    const QList<QString> field = branchFields(
        actor, branch,
        {"%(push:remotename)", "%(push:remoteref)", "%(push)", "%(upstream:remotename)", "%(upstream:remoteref)",
         "%(upstream)"});
    const QString& remote = field[0];
    const QString& upstreamRemote = field[3];
    const QString& upstreamRef = field[4];
    if (remote.isEmpty())
        throw GitCLIError::invalidArgument(quoted(branch) +
                                           QStringLiteral(" has no upstream and no push remote: publish it first."));
    // remote.<name>.push maps the branch to a ref of its own (a review ref, say), tracked or not.
    if (!field[1].isEmpty()) return {remote, field[1], field[2]};

    QString trackingRef = field[2];
    // Pushing to a remote other than the upstream's, "simple" pushes as "current" does, to the branch of its
    // own name; git 2.39 leaves that case out of %(push).
    const auto pushesSimply = [&actor] {
        const QString mode = configuredPushDefault(actor);
        return mode.isEmpty() || mode == u"simple";
    };
    if (trackingRef.isEmpty() && remote != upstreamRemote && pushesSimply())
        trackingRef = branchFields(actor, branch, {"%(push)"}, withConfiguration({{"push.default", "current"}}))[0];
    if (trackingRef.isEmpty()) {
        const QString ownName = fullBranchRef(branch);
        if (remote == upstreamRemote && !upstreamRef.isEmpty() && upstreamRef != ownName)
            throw GitCLIError::invalidArgument(
                QStringLiteral("Git would not push %1: it tracks %2 on %3, a branch of another name, and push.default "
                               "sends a branch only to its own name. Track a branch of its own name, or set "
                               "push.default to \u201Cupstream\u201D.")
                    .arg(quoted(branch), quoted(localBranchOfRef(upstreamRef).value_or(upstreamRef)), remote));
        throw GitCLIError::invalidArgument(
            QStringLiteral("Git has nowhere to push %1: neither push.default nor remote.%2.push names a branch on %2 "
                           "for it.")
                .arg(quoted(branch), remote));
    }
    // The upstream itself when the push goes to it (push.default "upstream", or an upstream of its own name),
    // else the branch of its own name.
    const bool ontoUpstream = remote == upstreamRemote && trackingRef == field[5];
    return {remote, ontoUpstream ? upstreamRef : fullBranchRef(branch), trackingRef};
}

PushDestination namedPushDestination(const RepositoryActor& actor, const QString& branch, const QString& remote) {
    // Git's answer for a push of the branch to `remote` as "current" makes it: remote.<remote>.push first.
    const QList<QString> field = branchFields(
        actor, branch, {"%(push:remoteref)", "%(push)", "%(upstream:remotename)", "%(upstream:remoteref)", "%(upstream)"},
        withConfiguration({{QStringLiteral("branch.") + branch + QStringLiteral(".pushRemote"), remote},
                           {"push.default", "current"}}));
    if (!field[0].isEmpty()) return {remote, field[0], field[1]};
    // push.default "upstream" names the upstream's branch whatever remote is named; its remote-tracking ref
    // follows it only on the upstream's own remote.
    const QString mode = configuredPushDefault(actor);
    if ((mode == u"upstream" || mode == u"tracking") && !field[3].isEmpty())
        return {remote, field[3], field[2] == remote ? field[4] : QString()};
    return {remote, fullBranchRef(branch), field[1]};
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
    return lease + QStringList{"--end-of-options", destination.remote,
                               fullBranchRef(branch) + u':' + destination.remoteRef};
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
