/*
 * Judges a stopped step by two git exit codes: the ref must resolve, and the index must equal
 * HEAD.
 */
#include "Core/GitEngine/StoppedPick.h"

#include "Core/GitEngine/RepositoryActor.h"

bool isStoppedWithNothingToCommit(const RepositoryActor& actor, const QString& stopRef) {
    const auto succeeds = [&actor](const QStringList& arguments) {
        return actor.cli().run(arguments, actor.repositoryURL(), {.allowNonZeroExit = true}).exitCode == 0;
    };
    // Changes left unstaged do not count.
    return succeeds({"rev-parse", "-q", "--verify", stopRef}) && succeeds({"diff", "--cached", "--quiet", "HEAD", "--"});
}
