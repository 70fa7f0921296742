#pragma once

#include <QString>

class RepositoryActor;

// Whether a cherry-pick or revert that git stopped (`stopRef`, "CHERRY_PICK_HEAD" or "REVERT_HEAD", is set)
// has nothing left to commit: its change was already on the branch, or its conflicts were resolved to what
// the branch holds. Git's continue fails on such a step every time; "--skip" ends it.
bool isStoppedWithNothingToCommit(const RepositoryActor& actor, const QString& stopRef);
