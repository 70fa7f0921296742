/*
 * Runs the transfers with remotes (fetch, pull, push and their variants) and the edits of the
 * remote list for the active repository. A transfer builds its texts and an operation that calls
 * the repository's actor, then hands both to runTrackedTransfer; the operation answers nothing
 * when it did its work, or a sentence when there was nothing to do. An edit of the list runs on
 * the git pool and ends in reportRemoteListChange, which reloads and then shows the toast. Without
 * an active repository, each of these methods returns without doing anything.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/TextLines.h"
#include "Core/Models/CredentialMasking.h"
#include "Core/State/OutcomeTexts.h"

#include <QFuture>

namespace {

const QString pullSymbol = QStringLiteral("arrow.down.to.line");
const QString pullRebaseSymbol = QStringLiteral("arrow.trianglehead.2.clockwise.rotate.90");
const QString pushSymbol = QStringLiteral("arrow.up.to.line");

// What one of the one-click remote actions shows and runs.
struct RemoteAction {
    QString title;
    QString commandSummary;
    QString symbol;
    QString successTitle;
    // Runs the action on the actor. An empty answer means the work was done and successTitle
    // applies; a text says that there was nothing to do. Errors leave as exceptions.
    std::function<std::optional<QString>(const RepositoryActor&, const RepositoryActor::ProgressHandler&)> run;
};

// A pull is judged by HEAD: one that brought nothing from `source` left it where it was, and says so.
std::optional<QString> pullJudgedByHead(const RepositoryActor& actor, const QString& source,
                                        const std::function<void()>& pull) {
    // HEAD is read before and after, since the pull callback returns nothing. With HEAD at a1
    // before and still a1 after, the answer is the up-to-date sentence; with b2 after, it is
    // empty. If the pull throws, the second read is not reached and the error goes on to the
    // caller.
    const QString before = actor.readHeadPosition().sha;
    pull();
    if (actor.readHeadPosition().sha != before) return std::nullopt;
    return OutcomeTexts::alreadyUpToDateWith(source);
}

// `branch` is the name of the current branch, `current` its record in the last snapshot (none when absent).
std::optional<RemoteAction> remoteAction(const QString& name, const QString& branch, const Branch* current) {
    using Progress = RepositoryActor::ProgressHandler;
    // A branch without an upstream or push remote, or a missing record, leaves these empty, and
    // the outcome texts are then asked for without a name. They are copied into the operation
    // because `current` points into the caller's snapshot.
    const QString source = current && current->upstream ? *current->upstream : QString();
    const QString pushRemote = current && current->pushRemote ? *current->pushRemote : QString();
    if (name == u"Fetch")
        return RemoteAction{QStringLiteral("Fetching remotes"), QStringLiteral("git fetch --all --prune --progress"),
                            QStringLiteral("arrow.down.circle"), QStringLiteral("Fetched all remotes"),
                            [](const RepositoryActor& actor, const Progress& onProgress) -> std::optional<QString> {
                                // A false answer from the actor means there was no remote to fetch
                                // from, which is reported as an outcome and not as an error.
                                if (!actor.fetchAll(onProgress)) return OutcomeTexts::noRemoteToFetch();
                                return std::nullopt;
                            }};
    if (name == u"Pull" || name == u"PullRebase") {
        // Both pulls share one branch of code. On main, PullRebase gives "Pulling main (rebase)"
        // and "Pulled main with rebase"; Pull gives "Pulling main" and "Pulled main".
        const bool rebase = name == u"PullRebase";
        const QString withRebase = rebase ? QStringLiteral(" with rebase") : QString();
        return RemoteAction{QStringLiteral("Pulling ") + branch + (rebase ? QStringLiteral(" (rebase)") : QString()),
                            rebase ? QStringLiteral("git pull --rebase --progress") : QStringLiteral("git pull --progress"),
                            rebase ? pullRebaseSymbol : pullSymbol, QStringLiteral("Pulled ") + branch + withRebase,
                            [source, rebase](const RepositoryActor& actor, const Progress& onProgress) {
                                // Capturing by reference is enough here, because pullJudgedByHead
                                // calls the pull before it returns.
                                return pullJudgedByHead(actor, source, [&] { actor.pull(rebase, onProgress); });
                            }};
    }
    if (name == u"Push")
        return RemoteAction{QStringLiteral("Pushing ") + branch, QStringLiteral("git push --progress"), pushSymbol,
                            QStringLiteral("Pushed ") + branch,
                            [branch, pushRemote](const RepositoryActor& actor,
                                                 const Progress& onProgress) -> std::optional<QString> {
                                // Both force flags are off: the first stands for a push with
                                // lease, the second for a plain force, as
                                // performConfirmedForcePush uses them.
                                if (actor.push(false, false, onProgress)) return std::nullopt;
                                return OutcomeTexts::nothingToPush(branch, pushRemote);
                            }};
    // Any other name yields no action, and performRemoteAction then stops without a message.
    return std::nullopt;
}

// How a change of the remote list of `repositoryID` ends: its list reloaded (while it is shown), then the
// repository, then the toast the change answered with; a failure is an error toast and reloads nothing. The
// toast may quote typed text, which never shows a credential.
void reportRemoteListChange(WorkspaceStore& store, const QUuid& repositoryID, QFuture<QString> change,
                            const QString& successSymbol) {
    // The steps run with the store as their context, so they run on its thread and are dropped if
    // it is destroyed first; that is what lets them hold a plain reference to it. The reload chain
    // is started inside the first step and not returned from it, so the handler at the end answers
    // only for the change itself.
    change
        .then(&store,
              [&store, repositoryID, successSymbol](const QString& successTitle) {
                  const QString title = maskURLCredentials(successTitle);
                  // The user may have opened another repository while git ran. The remotes are
                  // then left alone, and refreshChangedRepository picks the lighter summary load
                  // for the one that was changed.
                  store.reloadIfShown(repositoryID, [&store] { return store.loadActiveRemotes(); })
                      .then(&store, [&store, repositoryID] { return store.refreshChangedRepository(repositoryID); })
                      .unwrap()
                      .then(&store, [&store, title, successSymbol] { store.showToast(title, successSymbol); });
              })
        .onFailed(&store, [&store](const GitCLIError& error) {
            store.showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), true);
        });
}

QString quoted(const QString& name) { return QStringLiteral("“") + name + QStringLiteral("”"); }

} // namespace

void WorkspaceStore::performRemoteAction(const QString& action) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Only a local record counts as the current branch; it supplies the upstream and push remote
    // for the outcome texts. When none is found, the action still runs under the branch name from
    // the snapshot.
    const auto current = std::find_if(repository->branches.cbegin(), repository->branches.cend(), [](const Branch& branch) {
        return branch.isCurrent && !branch.isRemote;
    });
    const auto chosen = remoteAction(action, repository->currentBranch,
                                     current == repository->branches.cend() ? nullptr : &*current);
    if (!chosen) return;
    // The operation owns its share of the actor and a copy of the function, so it does not depend
    // on the local `chosen` or on the registry keeping the actor.
    auto operation = [actor = actorFor(*repository), run = chosen->run](
                         const RepositoryActor::ProgressHandler& onProgress) { return run(*actor, onProgress); };
    runTrackedTransfer(chosen->title, chosen->commandSummary, chosen->symbol, chosen->successTitle, operation);
}

void WorkspaceStore::performConfirmedForcePush(bool withLease) {
    const auto repository = activeRepository();
    if (!repository) return;
    // A reference into the local copy of the repository; the operation below captures the string
    // by value and so keeps its own.
    const QString& branch = repository->currentBranch;
    const QString title =
        QStringLiteral("Force-pushing ") + branch + (withLease ? QStringLiteral(" (lease)") : QString());
    const QString commandSummary = withLease ? QStringLiteral("git push --force-with-lease --progress")
                                             : QStringLiteral("git push --force --progress");
    const QString successTitle = QStringLiteral("Force-pushed ") + branch
                                 + (withLease ? QStringLiteral(" (--force-with-lease)") : QStringLiteral(" (--force)"));
    runTrackedTransfer(title, commandSummary, QStringLiteral("arrow.up.to.line.circle"), successTitle,
                       [actor = actorFor(*repository), withLease,
                        branch](const RepositoryActor::ProgressHandler& onProgress) -> std::optional<QString> {
                           // Exactly one of the two flags is set: withLease gives push(true,
                           // false), otherwise push(false, true).
                           if (actor->push(withLease, !withLease, onProgress)) return std::nullopt;
                           return OutcomeTexts::nothingToPush(branch, {});
                       });
}

void WorkspaceStore::pullWithOptions(const QString& remote, const std::optional<QString>& branch, bool rebase,
                                     bool ffOnly) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Remote "origin" with branch "main" gives "origin/main"; without a branch it is just
    // "origin".
    const QString target = branch ? remote + u'/' + *branch : remote;
    const QString title = QStringLiteral("Pulling ") + target + (rebase ? QStringLiteral(" (rebase)") : QString());
    // Empty parts leave their blanks inside; only the ends are trimmed.
    const QString commandSummary = TextLines::trimmedSpacesAndTabs(
        QStringLiteral("git pull") + (rebase ? QStringLiteral(" --rebase") : QString())
        + (ffOnly ? QStringLiteral(" --ff-only") : QString()) + u' ' + remote + u' ' + branch.value_or(QString()));
    // The actor receives the separate parts, not the summary text. The source named in an
    // up-to-date message is emptied when no remote was given, because the target would then be
    // only a slash and the branch, such as "/main".
    runTrackedTransfer(title, commandSummary, rebase ? pullRebaseSymbol : pullSymbol,
                       QStringLiteral("Pulled from ") + target,
                       [actor = actorFor(*repository), remote, branch, rebase, ffOnly,
                        source = remote.isEmpty() ? QString() : target](const RepositoryActor::ProgressHandler& onProgress) {
                           return pullJudgedByHead(*actor, source, [&] {
                               actor->pullWithOptions(remote, branch, rebase, ffOnly, onProgress);
                           });
                       });
}

void WorkspaceStore::pushWithOptions(const QString& remote, const QString& branch, bool setUpstream,
                                     bool forceWithLease, bool pushTags) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Shown text only, put together in the order of the options: with setUpstream and pushTags,
    // remote "origin" and branch "main", it reads "git push -u --tags origin main". The flags
    // themselves go to the actor below.
    const QString commandSummary = QStringLiteral("git push") + (setUpstream ? QStringLiteral(" -u") : QString())
                                   + (forceWithLease ? QStringLiteral(" --force-with-lease") : QString())
                                   + (pushTags ? QStringLiteral(" --tags") : QString()) + u' ' + remote + u' ' + branch;
    const QString title = QStringLiteral("Pushing ") + branch + QStringLiteral(" → ") + remote;
    const QString successTitle = QStringLiteral("Pushed ") + branch + QStringLiteral(" to ") + remote;
    runTrackedTransfer(title, commandSummary, pushSymbol, successTitle,
                       [actor = actorFor(*repository), remote, branch, setUpstream, forceWithLease,
                        pushTags](const RepositoryActor::ProgressHandler& onProgress) -> std::optional<QString> {
                           // As in the other pushes, false means there was nothing to push; here
                           // the sentence can name the remote that was chosen.
                           if (actor->pushWithOptions(remote, branch, setUpstream, forceWithLease, pushTags, onProgress))
                               return std::nullopt;
                           return OutcomeTexts::nothingToPush(branch, remote);
                       });
}

void WorkspaceStore::addRemote(const QString& name, const QString& url) {
    const auto repository = activeRepository();
    if (!repository) return;
    // The captures are prepared on the calling thread, so the worker needs nothing from the store.
    // Blanks around a typed or pasted name and URL are cut before git sees them.
    auto change = runInBackground(m_gitPool, [actor = actorFor(*repository),
                                              trimmedName = TextLines::trimmedSpacesAndTabs(name),
                                              trimmedURL = TextLines::trimmedSpacesAndTabs(url),
                                              title = QStringLiteral("Added remote ") + quoted(name)] {
        actor->addRemote(trimmedName, trimmedURL);
        // Reached only if the actor did not throw, so the success title cannot accompany a failed
        // change.
        return title;
    });
    reportRemoteListChange(*this, repository->id, std::move(change), QStringLiteral("cloud.fill"));
}

void WorkspaceStore::removeRemote(const QString& name) {
    const auto repository = activeRepository();
    if (!repository) return;
    // The toast text is the result of the background work; a GitCLIError thrown by the actor takes
    // its place and becomes the error toast in reportRemoteListChange.
    auto change = runInBackground(m_gitPool, [actor = actorFor(*repository), name] {
        actor->removeRemote(name);
        return QStringLiteral("Removed remote ") + quoted(name);
    });
    reportRemoteListChange(*this, repository->id, std::move(change), QStringLiteral("trash"));
}

void WorkspaceStore::updateRemoteURL(const QString& name, const QString& url) {
    const auto repository = activeRepository();
    if (!repository) return;
    auto change = runInBackground(m_gitPool, [actor = actorFor(*repository), name,
                                              trimmedURL = TextLines::trimmedSpacesAndTabs(url)] {
        // Push URLs set apart from the old URL (a guard, mirrors) stay, and the toast names them.
        const QStringList kept = actor->setRemoteURL(name, trimmedURL);
        // Two kept URLs a and b give "Updated URL for “origin”; kept push URLs a, b". These URLs
        // may carry credentials, which is why the title has to pass through the masking in
        // reportRemoteListChange before it is shown.
        QString title = QStringLiteral("Updated URL for ") + quoted(name);
        if (!kept.isEmpty())
            title += (kept.size() == 1 ? QStringLiteral("; kept push URL ") : QStringLiteral("; kept push URLs ")) +
                     kept.join(QStringLiteral(", "));
        return title;
    });
    reportRemoteListChange(*this, repository->id, std::move(change), QStringLiteral("checkmark.circle.fill"));
}
