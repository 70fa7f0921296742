#include "Core/GitEngine/BranchRevision.h"

#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/BranchRef.h"

QString branchRevision(const RepositoryActor& actor, const QString& name) {
    const bool tagOfTheNameExists = actor.cli()
                                        .run({"show-ref", "--verify", "--quiet", QStringLiteral("refs/tags/") + name},
                                             actor.repositoryURL(), {.allowNonZeroExit = true})
                                        .exitCode == 0;
    return unambiguousBranchRef(name, tagOfTheNameExists && actor.hasLocalBranch(name));
}
