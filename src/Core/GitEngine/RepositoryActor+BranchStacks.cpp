#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/PushDestination.h"
#include "Core/GitEngine/PushReport.h"
#include "Core/Models/BranchRef.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

// Branches reach git as full ref names ("refs/heads/a"), so a branch can never be read as an option, a
// path or a tag of the same name.

namespace {

// A decimal count as git prints it; 0 for anything else.
int parseCount(QStringView text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    return int(std::clamp<qlonglong>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

struct Tip {
    QString shortSHA;
    QString subject;
};

// The read-only runs of the inference. A run git cannot even start reads as the output given.
class StackReader {
public:
    explicit StackReader(const RepositoryActor& actor) : m_actor(actor) {}

    QString output(const QStringList& arguments, const QString& substitute = {}) const {
        try {
            return m_actor.cli().run(arguments, m_actor.repositoryURL(), options()).stdout;
        } catch (const GitCLIError&) {
            return substitute;
        }
    }

    bool succeeds(const QStringList& arguments) const {
        try {
            return m_actor.cli().run(arguments, m_actor.repositoryURL(), options()).exitCode == 0;
        } catch (const GitCLIError&) {
            return false;
        }
    }

    QHash<QString, Tip> tips() const {
        // "lstrip=2" gives the branch's name; git's short form of one a tag shares is "heads/<name>".
        const QString format = QStringLiteral("--format=%(refname:lstrip=2)") + QChar(GitOutputText::fieldSeparator) +
                               QStringLiteral("%(objectname:short)") + QChar(GitOutputText::fieldSeparator) +
                               QStringLiteral("%(contents:subject)");
        QHash<QString, Tip> table;
        const QString listing = output({"for-each-ref", format, "refs/heads"});
        for (QStringView line : GitOutputText::nonEmptyLines(listing)) {
            const auto fields = GitOutputText::fields(line);
            if (fields.size() < 3) continue;
            table.insert(fields[0].toString(), Tip{fields[1].toString(), fields[2].toString()});
        }
        return table;
    }

    // Commits reachable from `to` and not from `from`.
    int distance(const QString& from, const QString& to) const {
        return parseCount(output({"rev-list", "--count", from + QStringLiteral("..") + to}, QStringLiteral("0")));
    }

private:
    static GitRunOptions options() { return {.allowNonZeroExit = true, .isBackgroundRead = true}; }

    const RepositoryActor& m_actor;
};

QString trunkOf(const QList<Branch>& branches) {
    for (const char* name : {"main", "master", "develop"}) {
        for (const Branch& branch : branches)
            if (branch.name == QLatin1String(name)) return branch.name;
    }
    return branches.first().name;
}

}  // namespace

QList<StackedBranchNode> RepositoryActor::detectBranchStack(const QList<Branch>& localBranches,
                                                            const QString& currentBranch) const {
    if (localBranches.isEmpty()) return {};
    const StackReader reader(*this);
    const QString trunk = trunkOf(localBranches);
    const QHash<QString, Tip> tips = reader.tips();

    QStringList considered;
    for (const Branch& branch : localBranches) {
        if (branch.name == trunk) continue;
        if (considered.size() == maxStackedBranches) break;
        considered.append(branch.name);
    }

    // How far each branch reaches beyond the trunk; parent links always lead to smaller distances.
    QHash<QString, int> distances{{trunk, 0}};
    for (const QString& branch : considered)
        distances.insert(branch, reader.distance(fullBranchRef(trunk), fullBranchRef(branch)));

    // The parent is the candidate whose shared history with the branch reaches farthest from the trunk;
    // the earliest candidate wins a tie, and the trunk is the fallback.
    const QStringList candidates = QStringList{trunk} + considered;
    QHash<QString, QString> parents;
    for (const QString& branch : considered) {
        QString best = trunk;
        int score = 0;
        const int branchDistance = distances.value(branch);
        for (const QString& candidate : candidates) {
            if (candidate == branch) continue;
            const int candidateDistance = distances.value(candidate);
            if (candidateDistance <= 0 || candidateDistance >= branchDistance) continue;
            if (candidateDistance > score &&
                reader.succeeds({"merge-base", "--is-ancestor", fullBranchRef(candidate), fullBranchRef(branch)})) {
                best = candidate;
                score = candidateDistance;
                continue;
            }
            const QString forkPoint =
                reader.output({"merge-base", fullBranchRef(candidate), fullBranchRef(branch)}).trimmed();
            if (forkPoint.isEmpty()) continue;
            const int forkDepth = reader.distance(fullBranchRef(trunk), forkPoint);
            if (forkDepth > score) {
                best = candidate;
                score = forkDepth;
            }
        }
        parents.insert(branch, best);
    }

    QHash<QString, QStringList> children;
    for (const QString& branch : considered) children[parents.value(branch, trunk)].append(branch);
    for (QStringList& list : children) {
        std::stable_sort(list.begin(), list.end(), [&distances](const QString& left, const QString& right) {
            return distances.value(left) < distances.value(right);
        });
    }

    QList<StackedBranchNode> result;
    QSet<QString> visited;
    const std::function<void(const QString&, const std::optional<QString>&, int)> visit =
        [&](const QString& name, const std::optional<QString>& parent, int depth) {
            if (visited.contains(name)) return;
            visited.insert(name);
            StackedBranchNode node{.branchName = name,
                                   .parentBranchName = parent,
                                   .depth = depth,
                                   .isCurrent = name == currentBranch,
                                   .isTrunk = name == trunk};
            if (parent) {
                const QString counts = reader.output(
                    {"rev-list", "--left-right", "--count",
                     fullBranchRef(*parent) + QStringLiteral("...") + fullBranchRef(name)},
                    QStringLiteral("0\t0"));
                const QStringList pieces = counts.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (pieces.size() >= 2) {
                    node.commitsBehindParent = parseCount(pieces[0]);
                    node.commitsAheadOfParent = parseCount(pieces[1]);
                }
            }
            const Tip tip = tips.value(name);
            node.tipShortSHA = tip.shortSHA;
            node.tipSubject = tip.subject;
            result.append(node);
            for (const QString& child : children.value(name)) visit(child, name, depth + 1);
        };
    visit(trunk, std::nullopt, 0);
    return result;
}

RestackStepResult RepositoryActor::restackBranch(const QString& branch, const QString& onto) const {
    RestackStepResult result{.branchName = branch, .ontoBranch = onto};
    try {
        requireNotOption(branch, "branch name");
        requireNotOption(onto, "branch name");
        // A branch that already contains its parent needs no rebase; rewriting it would only change its SHAs.
        if (git({"merge-base", "--is-ancestor", fullBranchRef(onto), fullBranchRef(branch)}, {.allowNonZeroExit = true})
                .exitCode == 0) {
            result.succeeded = true;
            result.message = QStringLiteral("Already up to date with ") + onto;
            return result;
        }
        result.hookWarning = checkoutBranch(branch);
        // Merge commits inside the branch are kept, not flattened away. The parent is named in full: a tag
        // of the same name would win over the bare name.
        const GitCLIResult rebase =
            git({"rebase", "--rebase-merges", "--end-of-options", fullBranchRef(onto)}, {.allowNonZeroExit = true});
        if (rebase.exitCode == 0) {
            result.succeeded = true;
            result.message = QStringLiteral("Rebased cleanly onto ") + onto;
            return result;
        }
        const QString error = rebase.stderr.trimmed();
        result.message = error.isEmpty()
                             ? QStringLiteral("Rebase paused due to merge conflict \u2014 resolve in KelvoMerge 3-Way.")
                             : error;
    } catch (const GitCLIError& error) {
        result.message = error.errorDescription();
    }
    return result;
}

RepositoryActor::LeasePushOutcome RepositoryActor::pushBranchWithLease(const QString& branch) const {
    requireNotOption(branch, "branch name");
    // Where git's configuration sends the branch, as a plain push of it would; a branch without an upstream
    // is published.
    const bool publishing = !hasUpstream(*this, branch);
    const PushDestination destination = publishing
                                            ? namedPushDestination(*this, branch, publishingRemote(*this, branch))
                                            : configuredPushDestination(*this, branch);
    const GitRunOptions reading{.allowNonZeroExit = true};
    const auto commitOf = [&](const QString& ref) {
        return ref.isEmpty() ? QString()
                             : git({"rev-parse", "--verify", "--quiet", "--end-of-options", ref + "^{commit}"}, reading)
                                   .stdout.trimmed();
    };
    const QString tip = commitOf(fullBranchRef(branch));
    const QString remoteTip = commitOf(destination.trackingRef);
    const auto isAncestor = [&](const QString& older, const QString& newer) {
        return git({"merge-base", "--is-ancestor", older, newer}, reading).exitCode == 0;
    };
    // A branch merely behind what the destination holds is pushed without force: a push URL holding what it
    // already contains counts as holding it, and any other URL (a mirror) takes it as git would give it.
    const bool remoteIsAhead = !remoteTip.isEmpty() && remoteTip != tip && isAncestor(tip, remoteTip);
    // Only a rewrite is leased, on what the destination's remote-tracking ref holds. A fast-forward goes as
    // plain git sends it: a lease would refuse every push URL that lacks the remote-tracking ref's tip (a
    // mirror without the branch). Without a remote-tracking ref this repository has seen nothing there.
    const bool forceWithLease =
        !remoteTip.isEmpty() && remoteTip != tip && !remoteIsAhead && !isAncestor(remoteTip, tip);
    const QStringList destinationArguments = pushToDestination(*this, branch, destination, forceWithLease);
    // Judged per push URL: already on the remote only where every URL held it.
    const bool sent =
        runJudgedPush(*this, QStringList{"push"} + (publishing ? QStringList{"-u"} : QStringList{}) + destinationArguments,
                      destination.remote, {},
                      remoteIsAhead ? std::optional(BehindIsHeld{.remoteRef = destination.remoteRef, .tip = tip})
                                    : std::nullopt);
    return sent ? LeasePushOutcome::pushed : LeasePushOutcome::alreadyOnRemote;
}
