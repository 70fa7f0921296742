/*
 * Reads refspecs from git's configuration and finds the remote-tracking refs that hold a branch.
 * The lookup maps the branch through the fetch refspecs of the configured remotes, then asks git
 * which of the resulting refs exist and at what commit. Exit codes are dropped, so an unset key,
 * for which git config exits non-zero, reads as empty output.
 */
#include "Core/GitEngine/RemoteRefspecs.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

#include <QSet>

namespace {

QString output(const RepositoryActor& actor, const QStringList& arguments) {
    return actor.cli().run(arguments, actor.repositoryURL(), {.allowNonZeroExit = true}).stdout;
}

}  // namespace

QList<GitRefspecs::Refspec> configuredRefspecs(const RepositoryActor& actor, const QString& remote, bool forPush) {
    const QString key =
        QStringLiteral("remote.") + remote + (forPush ? QStringLiteral(".push") : QStringLiteral(".fetch"));
    return GitRefspecs::parse(output(actor, {"config", "--get-all", key}).split(u'\n', Qt::SkipEmptyParts), forPush);
}

QList<RemoteTrackingRef> remoteTrackingRefsOf(const RepositoryActor& actor, const QString& branch) {
    const auto fetchRefspecs =
        GitRefspecs::parseFetchConfiguration(output(actor, {"config", "-z", "--get-regexp", "^remote\\..*\\.fetch$"}));
    // A set, since two remotes may store the branch in the same ref.
    QSet<QString> candidates;
    for (const QList<GitRefspecs::Refspec>& refspecs : fetchRefspecs)
        if (const auto tracking = GitRefspecs::destinationOf(refspecs, fullBranchRef(branch)))
            candidates.insert(tracking->ref);
    // Without a pattern for-each-ref would list every ref of the repository.
    if (candidates.isEmpty()) return {};
    // A name given to for-each-ref also lists the refs below it: only the candidates themselves count.
    const QString listing =
        output(actor, QStringList{"for-each-ref", "--format=%(objectname) %(refname)"} + candidates.values());
    QList<RemoteTrackingRef> held;
    for (const QStringView line : GitOutputText::nonEmptyLines(listing)) {
        const qsizetype space = line.indexOf(u' ');
        // A line is "<hash> <ref>", split at its first space; for a candidate refs/remotes/up/x, a
        // listed refs/remotes/up/x/y is dropped here.
        if (space < 0 || !candidates.contains(line.sliced(space + 1).toString())) continue;
        held.append({line.sliced(space + 1).toString(), line.first(space).toString()});
    }
    return held;
}
