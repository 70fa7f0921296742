#include "Core/GitEngine/FastForwardCheckout.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

bool mayBringBranchToHead(const RepositoryActor& actor, const QString& branch, const QString& headSource) {
    const QString localRef = fullBranchRef(branch);
    // The pattern also matches branches below the name ("feature/x"): only the branch itself counts.
    const QString listing =
        actor.cli().run({"for-each-ref", "--format=%(refname)%1f%(upstream)", localRef}, actor.repositoryURL()).stdout;
    for (const QStringView line : GitOutputText::nonEmptyLines(listing)) {
        const auto fields = GitOutputText::fields(line);
        if (fields.size() == 2 && fields[0] == localRef) return fields[1] == headSource;
    }
    return true;
}

bool checkoutBranchFastForwarded(const RepositoryActor& actor, const QString& branch, const QString& startPoint) {
    requireNotOption(branch, "branch name");
    requireNotOption(startPoint, "revision");
    const auto git = [&actor](const QStringList& arguments, bool allowNonZeroExit = false) {
        return actor.cli().run(arguments, actor.repositoryURL(), {.allowNonZeroExit = allowNonZeroExit});
    };
    const QString target = git({"rev-parse", "--verify", "--end-of-options", startPoint + "^{commit}"}).stdout.trimmed();
    const GitCLIResult local =
        git({"rev-parse", "--verify", "--quiet", "--end-of-options", fullBranchRef(branch)}, /*allowNonZeroExit*/ true);
    // The actor's checkouts count one whose post-checkout hook failed as done, as it is.
    if (local.exitCode != 0) {
        actor.createBranch(branch, /*checkout*/ true, startPoint);
        return true;
    }
    const QString tip = local.stdout.trimmed();
    const bool isBehind =
        tip != target && git({"merge-base", "--is-ancestor", tip, target}, /*allowNonZeroExit*/ true).exitCode == 0;
    if (tip != target && !isBehind) return false;
    actor.checkoutBranch(branch);
    if (isBehind) git({"merge", "--ff-only", "--end-of-options", target});
    return true;
}
