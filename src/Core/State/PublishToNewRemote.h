#pragma once

#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/LibraryModels.h"

// Refuses, with GitCLIError::invalidArgument, a repository whose current branch has no commit yet: it has
// nothing to publish, so no hosted repository is made for it and no remote is added. Blocking.
void requireCommitToPublish(const RepositoryActor& actor, const RepositoryItem& repository);

// Publishes a local repository to a hosted repository just created for it: "origin" is pointed at
// `remoteURL` (an existing "origin", whose name is compared exactly, is re-pointed) and the current branch
// is pushed with its upstream set. A repository without commits is refused first (requireCommitToPublish).
// Blocking; throws GitCLIError.
void publishToNewRemote(const RepositoryActor& actor, const RepositoryItem& repository, const QString& remoteURL);
