#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class RepositoryActor;

// Where a push of a local branch goes, and the lease of a forced one. Branches reach git in full
// ("refs/heads/foo"): a tag of the same name would make a bare name match more than one ref.

// A local branch's upstream as its configuration names it.
struct BranchUpstream {
    QString remote;       // a remote's name, or "." for a branch of this repository
    QString branchRef;    // the full name of the branch on that remote ("refs/heads/main")
    QString trackingRef;  // the remote-tracking branch that follows it ("refs/remotes/origin/main")
};
std::optional<BranchUpstream> upstreamOf(const RepositoryActor& actor, const QString& branch);

// Where a push of the local branch `branch` to `remote` goes: its upstream when the upstream is a branch of
// that remote, under whatever name, else the branch of the same name.
struct PushTarget {
    QString remote;
    QString branchRef;    // the branch on the remote ("refs/heads/main")
    QString trackingRef;  // the remote-tracking branch that follows it ("refs/remotes/origin/main")
};
PushTarget pushTarget(const RepositoryActor& actor, const QString& branch, const QString& remote);

// The refspec pushing `branch` to the target's branch ("refs/heads/foo:refs/heads/foo").
QString pushRefspec(const QString& branch, const PushTarget& target);

// The options of a forced push of `branch` onto `target` that overwrites only what this repository has seen
// and taken in. The lease names the expected tip (the remote-tracking branch's, or none when there is none):
// git's own lease with "--force-if-includes" (2.39) refuses every push onto a remote branch of another
// name. That the remote's tip was once in the branch (what "--force-if-includes" asks) is checked here,
// against the branch's reflog: a fetch (the person's, or one made for a pull request) puts the remote's
// work in the remote-tracking branch, and a lease alone would overwrite it unseen. Throws GitCLIError when
// the remote holds work the branch never had.
QStringList leasedForce(const RepositoryActor& actor, const QString& branch, const PushTarget& target);
