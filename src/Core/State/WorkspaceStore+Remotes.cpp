#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/TextLines.h"
#include "Core/Models/CredentialMasking.h"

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
    std::function<void(const RepositoryActor&, const RepositoryActor::ProgressHandler&)> run;
};

std::optional<RemoteAction> remoteAction(const QString& name, const QString& branch) {
    using Progress = RepositoryActor::ProgressHandler;
    if (name == u"Fetch")
        return RemoteAction{QStringLiteral("Fetching remotes"), QStringLiteral("git fetch --all --prune --progress"),
                            QStringLiteral("arrow.down.circle"), QStringLiteral("Fetched all remotes"),
                            [](const RepositoryActor& actor, const Progress& onProgress) {
                                actor.fetchAll(onProgress);
                            }};
    if (name == u"Pull")
        return RemoteAction{QStringLiteral("Pulling ") + branch, QStringLiteral("git pull --progress"), pullSymbol,
                            QStringLiteral("Pulled ") + branch,
                            [](const RepositoryActor& actor, const Progress& onProgress) {
                                actor.pull(false, onProgress);
                            }};
    if (name == u"PullRebase")
        return RemoteAction{QStringLiteral("Pulling ") + branch + QStringLiteral(" (rebase)"),
                            QStringLiteral("git pull --rebase --progress"), pullRebaseSymbol,
                            QStringLiteral("Pulled ") + branch + QStringLiteral(" with rebase"),
                            [](const RepositoryActor& actor, const Progress& onProgress) {
                                actor.pull(true, onProgress);
                            }};
    if (name == u"Push")
        return RemoteAction{QStringLiteral("Pushing ") + branch, QStringLiteral("git push --progress"), pushSymbol,
                            QStringLiteral("Pushed ") + branch,
                            [](const RepositoryActor& actor, const Progress& onProgress) {
                                actor.push(false, false, onProgress);
                            }};
    return std::nullopt;
}

// How a change of the remote list ends: the list reloaded, then the repository, then the toast; a failure
// is an error toast and reloads nothing. The toast may quote typed text, which never shows a credential.
void reportRemoteListChange(WorkspaceStore& store, QFuture<void> change, const QString& successTitle,
                            const QString& successSymbol) {
    const QString title = maskURLCredentials(successTitle);
    change
        .then(&store,
              [&store, title, successSymbol] {
                  store.loadActiveRemotes().then(&store, [&store, title, successSymbol] {
                      store.refreshActiveRepository(true).then(
                          &store, [&store, title, successSymbol] { store.showToast(title, successSymbol); });
                  });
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
    const auto chosen = remoteAction(action, repository->currentBranch);
    if (!chosen) return;
    auto operation = [actor = actorFor(*repository),
                      run = chosen->run](const RepositoryActor::ProgressHandler& onProgress) { run(*actor, onProgress); };
    runTrackedTransfer(chosen->title, chosen->commandSummary, chosen->symbol, chosen->successTitle, operation);
}

void WorkspaceStore::performConfirmedForcePush(bool withLease) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString& branch = repository->currentBranch;
    const QString title =
        QStringLiteral("Force-pushing ") + branch + (withLease ? QStringLiteral(" (lease)") : QString());
    const QString commandSummary = withLease ? QStringLiteral("git push --force-with-lease --progress")
                                             : QStringLiteral("git push --force --progress");
    const QString successTitle = QStringLiteral("Force-pushed ") + branch
                                 + (withLease ? QStringLiteral(" (--force-with-lease)") : QStringLiteral(" (--force)"));
    runTrackedTransfer(title, commandSummary, QStringLiteral("arrow.up.to.line.circle"), successTitle,
                       [actor = actorFor(*repository), withLease](const RepositoryActor::ProgressHandler& onProgress) {
                           actor->push(withLease, !withLease, onProgress);
                       });
}

void WorkspaceStore::pullWithOptions(const QString& remote, const std::optional<QString>& branch, bool rebase,
                                     bool ffOnly) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString target = branch ? remote + u'/' + *branch : remote;
    const QString title = QStringLiteral("Pulling ") + target + (rebase ? QStringLiteral(" (rebase)") : QString());
    // Empty parts leave their blanks inside; only the ends are trimmed.
    const QString commandSummary = TextLines::trimmedSpacesAndTabs(
        QStringLiteral("git pull") + (rebase ? QStringLiteral(" --rebase") : QString())
        + (ffOnly ? QStringLiteral(" --ff-only") : QString()) + u' ' + remote + u' ' + branch.value_or(QString()));
    runTrackedTransfer(title, commandSummary, rebase ? pullRebaseSymbol : pullSymbol,
                       QStringLiteral("Pulled from ") + target,
                       [actor = actorFor(*repository), remote, branch, rebase,
                        ffOnly](const RepositoryActor::ProgressHandler& onProgress) {
                           actor->pullWithOptions(remote, branch, rebase, ffOnly, onProgress);
                       });
}

void WorkspaceStore::pushWithOptions(const QString& remote, const QString& branch, bool setUpstream,
                                     bool forceWithLease, bool pushTags) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString commandSummary = QStringLiteral("git push") + (setUpstream ? QStringLiteral(" -u") : QString())
                                   + (forceWithLease ? QStringLiteral(" --force-with-lease") : QString())
                                   + (pushTags ? QStringLiteral(" --tags") : QString()) + u' ' + remote + u' ' + branch;
    const QString title = QStringLiteral("Pushing ") + branch + QStringLiteral(" → ") + remote;
    const QString successTitle = QStringLiteral("Pushed ") + branch + QStringLiteral(" to ") + remote;
    runTrackedTransfer(title, commandSummary, pushSymbol, successTitle,
                       [actor = actorFor(*repository), remote, branch, setUpstream, forceWithLease,
                        pushTags](const RepositoryActor::ProgressHandler& onProgress) {
                           actor->pushWithOptions(remote, branch, setUpstream, forceWithLease, pushTags, onProgress);
                       });
}

void WorkspaceStore::addRemote(const QString& name, const QString& url) {
    const auto repository = activeRepository();
    if (!repository) return;
    auto change = runInBackground(m_gitPool, [actor = actorFor(*repository),
                                              trimmedName = TextLines::trimmedSpacesAndTabs(name),
                                              trimmedURL = TextLines::trimmedSpacesAndTabs(url)] {
        actor->addRemote(trimmedName, trimmedURL);
    });
    reportRemoteListChange(*this, std::move(change), QStringLiteral("Added remote ") + quoted(name),
                           QStringLiteral("cloud.fill"));
}

void WorkspaceStore::removeRemote(const QString& name) {
    const auto repository = activeRepository();
    if (!repository) return;
    auto change = runInBackground(m_gitPool, [actor = actorFor(*repository), name] { actor->removeRemote(name); });
    reportRemoteListChange(*this, std::move(change), QStringLiteral("Removed remote ") + quoted(name),
                           QStringLiteral("trash"));
}

void WorkspaceStore::updateRemoteURL(const QString& name, const QString& url) {
    const auto repository = activeRepository();
    if (!repository) return;
    auto change = runInBackground(m_gitPool, [actor = actorFor(*repository), name,
                                              trimmedURL = TextLines::trimmedSpacesAndTabs(url)] {
        actor->setRemoteURL(name, trimmedURL);
    });
    reportRemoteListChange(*this, std::move(change), QStringLiteral("Updated URL for ") + quoted(name),
                           QStringLiteral("checkmark.circle.fill"));
}
