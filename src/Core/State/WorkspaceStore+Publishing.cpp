/*
 * Pushes or publishes a branch, changes its upstream, and checks out a remote branch as a tracking
 * one, each through the active repository's actor. A push is handed to runTrackedTransfer with its
 * texts and a callable that takes a progress handler. The other two run on m_gitPool, refresh the
 * repository and then show their toast. If their git work throws a GitCLIError, the refresh is
 * skipped and onFailed shows the error.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/BranchUpstream.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/Models/BranchRef.h"
#include "Core/State/OutcomeTexts.h"

void WorkspaceStore::publishOrPushBranch(const Branch& branch, const std::optional<QString>& toRemote,
                                         bool forceWithLease) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);

    // An empty upstream counts as none. The flag picks the wording and also goes to the actor with
    // the push.
    const bool publishing = !branch.upstream || branch.upstream->isEmpty();
    // A remote named by the caller wins over the one worked out for the branch.
    const QString remote = toRemote ? *toRemote : pushRemote(branch);

    // Refers to the caller's branch, so the push lambda below must capture it by value.
    const QString& name = branch.name;
    const QString force = forceWithLease ? QStringLiteral(" --force-with-lease") : QString();
    const QString target = remote + u' ' + name;
    const QString title = (publishing ? QStringLiteral("Publishing ") : QStringLiteral("Pushing ")) + name
                          + QStringLiteral(" → ") + remote;
    // A text only, since the push itself goes through the actor. Publishing "topic" to origin with
    // force gives "git push -u --force-with-lease --progress origin topic".
    const QString commandSummary = QStringLiteral("git push") + (publishing ? QStringLiteral(" -u") : QString())
                                   + force + QStringLiteral(" --progress ") + target;
    const QString successTitle = (publishing ? QStringLiteral("Published “") : QStringLiteral("Pushed “")) + name
                                 + QStringLiteral("” to ") + remote;

    // The actor pushes onto the upstream when it is a branch of that remote under another name, so the
    // branch it tracks moves rather than a new one of the local name appearing beside it.
    auto push = [actor, name, remote, publishing,
                 forceWithLease](const RepositoryActor::ProgressHandler& onProgress) -> std::optional<QString> {
        if (actor->pushSpecificBranch(name, remote, publishing, forceWithLease, onProgress)) return std::nullopt;
        // Publishing a branch the remote already holds sends nothing, yet sets the upstream it was for.
        if (publishing && configuredUpstream(*actor, name)) return std::nullopt;
        // Reached when a plain push sent nothing, or when publishing sent nothing and the branch
        // still has no upstream.
        return OutcomeTexts::nothingToPush(name, remote);
    };
    runTrackedTransfer(title, commandSummary, QStringLiteral("arrow.up.to.line.circle"), successTitle, push);
}

void WorkspaceStore::setBranchUpstream(const Branch& branch, const std::optional<QString>& upstreamRef) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    const QString name = branch.name;

    runInBackground(m_gitPool, [actor, name, upstreamRef] { actor->setBranchUpstream(name, upstreamRef); })
        .then(this,
              [this, repositoryID = repository->id, name, upstreamRef] {
                  refreshChangedRepository(repositoryID).then(this, [this, name, upstreamRef] {
                      // A missing ref and an empty one both count as clearing the upstream.
                      if (upstreamRef && !upstreamRef->isEmpty())
                          showToast(QStringLiteral("“") + name + QStringLiteral("” now tracks ") +
                                        plainRefName(*upstreamRef),
                                    QStringLiteral("link"));
                      else
                          showToast(QStringLiteral("Cleared upstream tracking for “") + name + QStringLiteral("”"),
                                    QStringLiteral("link.badge.plus"));
                  });
              })
        .onFailed(this, [this](const GitCLIError& error) {
            showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), true);
        });
}

void WorkspaceStore::checkoutTrackingRemoteBranch(const QString& remote, const QString& branchName) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);

    // The value returned is the failure of a hook and not of the checkout, which has taken place
    // by then. It is therefore added to the success toast as a warning, while a failed checkout
    // throws and ends in onFailed.
    runInBackground(m_gitPool,
                    [actor, remote, branchName] { return actor->checkoutTrackingRemoteBranch(remote, branchName); })
        .then(this,
              [this, repositoryID = repository->id, remote, branchName](const std::optional<QString>& hookFailure) {
                  refreshChangedRepository(repositoryID).then(this, [this, remote, branchName, hookFailure] {
                      const ToastMessage toast = OutcomeTexts::withHookWarning(
                          {.title = QStringLiteral("Checked out & tracking ") + remote + u'/' + branchName,
                           .symbol = QStringLiteral("arrow.triangle.branch")},
                          hookFailure);
                      showToast(toast.title, toast.symbol);
                  });
              })
        .onFailed(this, [this](const GitCLIError& error) {
            showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), true);
        });
}
