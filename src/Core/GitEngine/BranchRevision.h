#pragma once

#include <QString>

class RepositoryActor;

// The ref `name` as a git command that takes any revision must be given it (`revisionOfRef`), asked of git
// at the moment of use: a ref in full ("refs/remotes/origin/x") is that ref, any other name a local branch.
// Its plain name where git reads that as the ref, so git's own texts (the merge message) stay plain; else
// in full. Anything that is no such ref (a commit, "HEAD") stays as it is, so a start point that may be
// either is passed through here. A remote-tracking branch must come in full: a local branch "origin/x"
// would otherwise be taken for it.
QString branchRevision(const RepositoryActor& actor, const QString& name);
