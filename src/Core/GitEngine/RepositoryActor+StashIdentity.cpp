/*
 * Turns a stash's position into its commit SHA, which keeps naming the same stash when the list
 * shifts, or into nothing when no such stash exists.
 */
#include "Core/GitEngine/RepositoryActor.h"

std::optional<QString> RepositoryActor::stashCommitSHA(int index) const {
    // "stash@{-1}" would not name a stash at all.
    if (index < 0) return std::nullopt;
    GitRunOptions options;
    options.allowNonZeroExit = true;
    const GitCLIResult result =
        git({"rev-parse", "--verify", "--quiet", StashEntry{.index = index}.refName() + "^{commit}"}, options);
    const QString sha = result.stdout.trimmed();
    if (result.exitCode != 0 || sha.isEmpty()) return std::nullopt;
    return sha;
}
