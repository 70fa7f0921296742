#pragma once

#include <QString>

class RepositoryActor;

// The local branch `name` as a git command that takes any revision must be given it (`unambiguousBranchRef`),
// asked of git at the moment of use. Anything that is no local branch (a commit, "HEAD", a remote-tracking
// branch, a ref already in full) stays as it is, so a start point that may be either is passed through here.
QString branchRevision(const RepositoryActor& actor, const QString& name);
