#include "Core/GitEngine/FastForwardCheckout.h"

#include "Core/GitEngine/BranchUpstream.h"
#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

bool mayBringBranchToHead(const RepositoryActor& actor, const QString& branch, const QString& headSource) {
    return !actor.hasLocalBranch(branch) || configuredUpstream(actor, branch) == headSource;
}

Judged<bool> checkoutBranchFastForwarded(const RepositoryActor& actor, const QString& branch, const QString& startPoint) {
    requireNotOption(branch, "branch name");
    requireNotOption(startPoint, "revision");
    const auto git = [&actor](const QStringList& arguments, bool allowNonZeroExit = false) {
        return actor.cli().run(arguments, actor.repositoryURL(), {.allowNonZeroExit = allowNonZeroExit});
    };
    const QString target = git({"rev-parse", "--verify", "--end-of-options", startPoint + "^{commit}"}).stdout.trimmed();
    const GitCLIResult local =
        git({"rev-parse", "--verify", "--quiet", "--end-of-options", fullBranchRef(branch)}, /*allowNonZeroExit*/ true);
    // The actor's checkouts count one whose post-checkout hook failed as done, as it is.
    if (local.exitCode != 0) return {true, actor.createBranch(branch, /*checkout*/ true, startPoint)};
    const QString tip = local.stdout.trimmed();
    const bool isBehind =
        tip != target && git({"merge-base", "--is-ancestor", tip, target}, /*allowNonZeroExit*/ true).exitCode == 0;
    if (tip != target && !isBehind) return {false, std::nullopt};
    const auto hookWarning = actor.checkoutBranch(branch);
    if (isBehind) git({"merge", "--ff-only", "--end-of-options", target});
    return {true, hookWarning};
}
