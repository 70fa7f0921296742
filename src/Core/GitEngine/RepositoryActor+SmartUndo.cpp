#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/Models/BranchRef.h"

HeadPosition RepositoryActor::readHeadPosition() const {
    const GitRunOptions read{.allowNonZeroExit = true};
    try {
        // Detached, "symbolic-ref" exits with 1 and prints nothing; before the first commit
        // "rev-parse" does. The branch is read in full: the short form would be "heads/<name>" while a
        // tag shares the name, and checking that out detaches HEAD.
        const QString symbolic = git({"symbolic-ref", "--quiet", "HEAD"}, read).stdout.trimmed();
        return HeadPosition{
            .branchName = localBranchOfRef(symbolic).value_or(QString()),
            .sha = git({"rev-parse", "--verify", "--quiet", "HEAD^{commit}"}, read).stdout.trimmed()};
    } catch (const GitCLIError&) {
        return {};
    }
}

void RepositoryActor::resetKeepingChanges(const QString& sha) const {
    requireNotOption(sha, QStringLiteral("commit"));
    git({"reset", "--keep", sha, "--"});
}
