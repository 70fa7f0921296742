#include "Core/GitEngine/RepositoryActor.h"

#include "Core/Models/BranchRef.h"

bool RepositoryActor::hasLocalBranch(const QString& name) const {
    if (name.isEmpty()) return false;
    // The full ref name begins with "refs/", so the name can never be read as an option; a name that is
    // no valid ref ("..", blanks) makes git exit non-zero, which answers no.
    return git({"show-ref", "--verify", "--quiet", fullBranchRef(name)}, {.allowNonZeroExit = true})
               .exitCode == 0;
}
