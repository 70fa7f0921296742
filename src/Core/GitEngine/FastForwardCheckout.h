#pragma once

#include <QString>

class RepositoryActor;

// Checks out the local branch `branch` at the commit `startPoint` names, for a pull or merge request's head:
// a missing branch is created from `startPoint` (tracking it when it is a remote-tracking branch), one that
// is behind is fast-forwarded. A branch holding commits that commit lacks is never moved: the answer is
// then false and nothing has changed, HEAD included. True means HEAD is that commit, on `branch`. Git's
// failures throw GitCLIError.
bool checkoutBranchFastForwarded(const RepositoryActor& actor, const QString& branch, const QString& startPoint);
