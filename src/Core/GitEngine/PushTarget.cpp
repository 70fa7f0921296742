/*
 * Asks git where a local branch is pushed and what a forced push may overwrite there. The target
 * comes first, from the upstream or the branch's own name; refspec and lease are both built from
 * it, so they name the same remote branch. Non-zero exits are accepted, so a missing ref arrives
 * as empty output that has to be tested for.
 */
#include "Core/GitEngine/PushTarget.h"

#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

namespace {

GitCLIResult run(const RepositoryActor& actor, const QStringList& arguments) {
    return actor.cli().run(arguments, actor.repositoryURL(), {.allowNonZeroExit = true});
}

GitCLIResult runWithInput(const RepositoryActor& actor, const QStringList& arguments, const QString& input) {
    return actor.cli().run(arguments, actor.repositoryURL(), {.standardInput = input, .allowNonZeroExit = true});
}

// Whether `commit` is in the branch or in one of the tips it had before (its reflog): the branch once
// held it, so a rewrite of the branch took it in or let it go knowingly.
bool wasOnceInBranch(const RepositoryActor& actor, const QString& branch, const QString& commit) {
    const QString branchRef = fullBranchRef(branch);
    // Asks for one commit reachable from `commit` but from neither the branch nor its earlier
    // tips. If B was rebased away but is in the reflog, ^B leaves nothing to list; a fetched D on
    // top of B is listed.
    QString revisions = commit + u'\n' + u'^' + branchRef + u'\n';
    const QString reflog = run(actor, {"reflog", "show", "--format=%H", branchRef, "--"}).stdout;
    for (const QStringView tip : GitOutputText::nonEmptyLines(reflog)) revisions += u'^' + tip.toString() + u'\n';
    const GitCLIResult outside = runWithInput(actor, {"rev-list", "--max-count=1", "--stdin"}, revisions);
    // A failed rev-list prints nothing either: without the exit code it would pass for a held
    // commit.
    return outside.exitCode == 0 && outside.stdout.trimmed().isEmpty();
}

}  // namespace

std::optional<BranchUpstream> upstreamOf(const RepositoryActor& actor, const QString& branch) {
    const QString output =
        run(actor, {"for-each-ref", "--format=%(upstream:remotename)%1f%(upstream:remoteref)%1f%(upstream)",
                    fullBranchRef(branch)})
            .stdout;
    const auto lines = GitOutputText::nonEmptyLines(output);
    if (lines.isEmpty()) return std::nullopt;
    const auto fields = GitOutputText::fields(lines.first());
    // A branch without an upstream still gets a line, with empty fields.
    if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty()) return std::nullopt;
    return BranchUpstream{fields[0].toString(), fields[1].toString(), fields[2].toString()};
}

PushTarget pushTarget(const RepositoryActor& actor, const QString& branch, const QString& remote) {
    const auto upstream = upstreamOf(actor, branch);
    if (upstream && upstream->remote == remote) return {remote, upstream->branchRef, upstream->trackingRef};
    return {remote, fullBranchRef(branch), QStringLiteral("refs/remotes/") + remote + u'/' + branch};
}

QString pushRefspec(const QString& branch, const PushTarget& target) {
    return fullBranchRef(branch) + u':' + target.branchRef;
}

QStringList leasedForce(const RepositoryActor& actor, const QString& branch, const PushTarget& target) {
    const QString expected =
        run(actor, {"rev-parse", "--verify", "--quiet", "--end-of-options", target.trackingRef + "^{commit}"})
            .stdout.trimmed();
    if (!expected.isEmpty() && !wasOnceInBranch(actor, branch, expected))
        throw GitCLIError::invalidArgument(
            QStringLiteral("%1 on %2 has commits that %3 never had: pull them first, or the push would overwrite them.")
                .arg(localBranchOfRef(target.branchRef).value_or(target.branchRef), target.remote, branch));
    // With no tracking commit the option ends in a colon, which tells git the remote branch must
    // not exist yet.
    return {QStringLiteral("--force-with-lease=") + target.branchRef + u':' + expected};
}
