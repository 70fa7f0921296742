#pragma once

#include "Core/GitEngine/OutcomeJudgedByState.h"

#include <QString>

class RepositoryActor;

// Whether the local branch `branch` may be brought to a pull or merge request's head that the
// remote-tracking branch `headSource` ("refs/remotes/origin/feature") holds: only when no local branch has
// that name yet (one made from `headSource` follows it) or the one that has it follows `headSource`. A
// person's own branch of that name, with no upstream or another one, is never moved onto someone else's
// commits: the head then gets a branch of its own.
bool mayBringBranchToHead(const RepositoryActor& actor, const QString& branch, const QString& headSource);

// Checks out the local branch `branch` at the commit `startPoint` names, for a pull or merge request's head:
// a missing branch is created from `startPoint` (tracking it when it is a remote-tracking branch), one that
// is behind is fast-forwarded. A branch holding commits that commit lacks is never moved: the answer is
// then false and nothing has changed, HEAD included. True means HEAD is that commit, on `branch`, with the
// warning of a post-checkout hook that failed after the checkout. Git's failures throw GitCLIError.
Judged<bool> checkoutBranchFastForwarded(const RepositoryActor& actor, const QString& branch, const QString& startPoint);
