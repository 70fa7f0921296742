#pragma once

#include "Core/GitEngine/GitRefspecs.h"

#include <QList>
#include <QString>

class RepositoryActor;

// The refspecs remotes are configured with, read from git's configuration at the moment of use.

// The fetch or push refspecs of `remote`, in the order its configuration lists them.
QList<GitRefspecs::Refspec> configuredRefspecs(const RepositoryActor& actor, const QString& remote, bool forPush);

struct RemoteTrackingRef {
    QString ref;     // "refs/remotes/up/team/x"
    QString commit;  // its full hash
};

// The remote-tracking refs that hold the branch `branch` of a remote: the refs each remote's fetch refspecs
// store that remote's refs/heads/<branch> in, those that exist, in git's order of ref names. A remote that
// fetches "+refs/heads/*:refs/remotes/up/team/*" holds its "x" in refs/remotes/up/team/x.
QList<RemoteTrackingRef> remoteTrackingRefsOf(const RepositoryActor& actor, const QString& branch);
