#pragma once

#include <QString>

class RepositoryActor;

// The ref `name` as a git command that takes any revision must be given it (`revisionOfRef`), asked of git
// at the moment of use: a ref in full ("refs/remotes/origin/x") is that ref, any other name a local branch.
// Its plain name where git reads that as the ref, so git's own texts (the merge message) stay plain; else
// in full. Anything that is no such ref ("HEAD") stays as it is; a start point that may be a commit goes
// through `startPointRevision`. A remote-tracking branch must come in full: a local branch "origin/x" would
// otherwise be taken for it; and a local branch that callers name comes in full too ("refs/heads/x"), since
// git lets a branch be named like a ref ("refs/tags/v1"), which would otherwise stand for that ref.
QString branchRevision(const RepositoryActor& actor, const QString& name);

// Where a new branch starts, `startPoint` given as a commit's full hash or as a ref: the commit as
// `commitRevision` names it, for checkout, branch and worktree add would take a branch named like the hash
// instead; any other name as `branchRevision` gives it. A branch named like a full hash comes in full.
QString startPointRevision(const RepositoryActor& actor, const QString& startPoint);
