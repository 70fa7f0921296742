#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"

HeadPosition RepositoryActor::readHeadPosition() const {
    const GitRunOptions read{.allowNonZeroExit = true};
    try {
        // Detached, "symbolic-ref" exits with 1 and prints nothing; before the first commit
        // "rev-parse" does.
        return HeadPosition{
            .branchName = git({"symbolic-ref", "--quiet", "--short", "HEAD"}, read).stdout.trimmed(),
            .sha = git({"rev-parse", "--verify", "--quiet", "HEAD^{commit}"}, read).stdout.trimmed()};
    } catch (const GitCLIError&) {
        return {};
    }
}

void RepositoryActor::resetKeepingChanges(const QString& sha) const {
    requireNotOption(sha, QStringLiteral("commit"));
    git({"reset", "--keep", sha, "--"});
}
