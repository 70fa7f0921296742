/*
 * Refuses a repository whose HEAD resolves to no commit, then makes a remote named "origin" hold
 * the given URL and pushes the current branch to it. The order matters: a refusal leaves the
 * remotes as they were, and the push addresses the remote by name, not by URL.
 */
#include "Core/State/PublishToNewRemote.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/Models/CheckedOutBranch.h"

#include <algorithm>

void requireCommitToPublish(const RepositoryActor& actor, const RepositoryItem& repository) {
    if (actor.resolveCommit(QStringLiteral("HEAD"))) return;
    throw GitCLIError::invalidArgument(QStringLiteral("\u201C") + repository.name +
                                       QStringLiteral("\u201D has no commits yet: commit first, then publish."));
}

void publishToNewRemote(const RepositoryActor& actor, const RepositoryItem& repository, const QString& remoteURL) {
    requireCommitToPublish(actor, repository);
    QList<GitRemote> remotes;
    try {
        remotes = actor.loadRemotes();
    } catch (const GitCLIError&) {
        // Read as no remotes: adding "origin" then names a clash itself.
    }
    const bool hasOrigin = std::any_of(remotes.cbegin(), remotes.cend(),
                                       [](const GitRemote& remote) { return remote.name == u"origin"; });
    if (hasOrigin)
        actor.setRemoteURL(QStringLiteral("origin"), remoteURL);
    else
        actor.addRemote(QStringLiteral("origin"), remoteURL);
    // Without a checked-out branch the push gets an empty name. If it throws, "origin" keeps the
    // new URL.
    actor.pushWithOptions(QStringLiteral("origin"), checkedOutBranch(repository.currentBranch).value_or(QString()),
                          /*setUpstream*/ true, /*forceWithLease*/ false, /*pushTags*/ false);
}
