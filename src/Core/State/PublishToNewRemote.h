#pragma once

#include "Core/GitEngine/RepositoryActor.h"
#include "Core/Models/LibraryModels.h"

// Publishes a local repository to a hosted repository just created for it: "origin" is pointed at
// `remoteURL` (an existing "origin", whose name is compared exactly, is re-pointed) and the current branch
// is pushed with its upstream set. A repository without commits has nothing to push. Blocking; throws
// GitCLIError.
void publishToNewRemote(const RepositoryActor& actor, const RepositoryItem& repository, const QString& remoteURL);
