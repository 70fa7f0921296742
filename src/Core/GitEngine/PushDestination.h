#pragma once

#include <QString>
#include <QStringList>

class RepositoryActor;

// Where a push of a local branch goes, as git's own configuration decides it, and the lease of a forced
// one. A push that names nothing (a plain "git push") needs none of this: git applies the configuration
// itself. A push that must name a branch or a remote names the destination read here, never one built
// from the upstream, so pushRemote, remote.pushDefault, remote.<name>.push and push.default all hold.
// Branches reach git in full ("refs/heads/foo"): a tag of the same name would make a bare name ambiguous.

struct PushDestination {
    QString remote;       // the remote's name
    QString remoteRef;    // the ref the push updates there ("refs/heads/main", "refs/for/main")
    QString trackingRef;  // the remote-tracking ref that follows it there ("refs/remotes/origin/main"); empty: none
    bool force = false;   // the push refspec git maps the branch by forces it ("+")
};

// Where "git push" sends the local branch `branch` (as it would were the branch checked out), with the force
// of the push refspec that sends it there, and the remote-tracking ref that follows that destination.
// Throws GitCLIError::invalidArgument, in plain words, where git would refuse or cannot push the branch by
// name: its upstream is a branch of another name and push.default keeps a push to its own name;
// push.default "upstream" and a push remote that is not the upstream's; remote.<remote>.push sends other
// refs only; the remote is a mirror; or nothing names a destination.
PushDestination configuredPushDestination(const RepositoryActor& actor, const QString& branch);

// Where "git push <remote> <branch>" sends `branch`: the ref remote.<remote>.push maps it to, with that
// refspec's force, else its upstream's branch where push.default is "upstream", else the branch of its own
// name. Throws GitCLIError::invalidArgument, in plain words, where the remote is a mirror.
PushDestination namedPushDestination(const RepositoryActor& actor, const QString& branch, const QString& remote);

// push.default as configured; empty when it is not set ("simple").
QString configuredPushDefault(const RepositoryActor& actor);

// Whether the local branch `branch` has an upstream.
bool hasUpstream(const RepositoryActor& actor, const QString& branch);

// The remote a push of `branch` goes to by git's configuration (its pushRemote, remote.pushDefault, its
// upstream's remote); empty when nothing names one.
QString configuredPushRemote(const RepositoryActor& actor, const QString& branch);

// The remote a branch without an upstream is published to: the one git's configuration pushes it to, else
// "origin" when there is one, else the first remote, and "origin" again when there are none (git then
// names the problem).
QString publishingRemote(const RepositoryActor& actor, const QString& branch);

// The arguments after "push" (and its options) that send `branch` to `destination`, preceded by the lease
// when `forceWithLease`: "--end-of-options", the remote, "refs/heads/<branch>:<remote ref>", forced ("+")
// where the destination's refspec forces.
QStringList pushToDestination(const RepositoryActor& actor, const QString& branch, const PushDestination& destination,
                              bool forceWithLease);

// The options of a forced push of `branch` onto `destination` that overwrites only what this repository has
// seen and taken in. The lease names the expected tip: what the destination's remote-tracking ref holds, or
// none when there is none (git's own lease with "--force-if-includes" (2.39) refuses every push onto a
// remote branch of another name). That the remote's tip was once in the branch (what "--force-if-includes"
// asks) is checked here, against the branch's reflog: a fetch (the person's, or one made for a pull request)
// puts the remote's work in the remote-tracking ref, and a lease alone would overwrite it unseen. Throws
// GitCLIError when the remote holds work the branch never had.
QStringList leasedForce(const RepositoryActor& actor, const QString& branch, const PushDestination& destination);
