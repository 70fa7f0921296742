/*
 * Creates a repository on GitHub, then either publishes the active local repository to it or
 * clones it and adds the clone to the library. It is one chain of futures: token from the keyring,
 * creation on m_gitPool, a check of the address GitHub returned, then the git work. The steps do
 * not catch exceptions themselves; a GitHubError or GitCLIError passes over the remaining steps to
 * the handlers at the end, which show it. The busy token is held up to the step after those
 * handlers.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubKeychainStore.h"
#include "Core/State/CloneDestination.h"
#include "Core/State/OutcomeTexts.h"
#include "Core/State/PublishToNewRemote.h"

#include <QPointer>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

// What the git work of a creation needs once GitHub has made the repository.
struct CreatedRepository {
    GitHubRepository repository;
    // The address git will use, picked from the two in GitHub's reply according to useSSH.
    QString remoteURL;
};

}  // namespace

// The returned future finishes normally after a refusal or a handled error as well, so it tells
// when the work is over, not whether it succeeded; the toasts tell that. The parent folder and
// logicalFolderID matter only when cloning.
QFuture<void> WorkspaceStore::createGitHubRepository(const QString& name, const QString& description, bool isPrivate,
                                                     const std::optional<QString>& organization, bool useSSH,
                                                     const QString& destinationParent,
                                                     const std::optional<QUuid>& logicalFolderID,
                                                     bool publishActiveLocalRepo) {
    // A name of "  notes " becomes "notes". One made of spaces alone ends the call before the
    // keyring is asked, without a message.
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) return QtFuture::makeReadyFuture();
    // Publishing acts on the repository active now, whatever becomes active while GitHub answers.
    const std::optional<RepositoryItem> publishing = publishActiveLocalRepo ? activeRepository() : std::nullopt;
    // Asks GitHub for a first commit. A clone then has a branch to check out, while a repository
    // to be published into must stay empty, or the local history would meet a commit it does not
    // contain.
    const bool autoInit = !publishActiveLocalRepo;

    // The keyring may answer after the store is gone: what follows its answer runs behind a guard.
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [=, this, store = QPointer(this)](const QString& token) {
                  // Once this guard has passed, the rest of this lambda may use the store
                  // directly, because it runs synchronously. Later steps take the store as their
                  // context instead.
                  if (!store) return QtFuture::makeReadyFuture();
                  // Unlike the silent refreshes, a missing token is reported here, because the
                  // person has asked for something that cannot go on.
                  if (token.isEmpty()) {
                      showToast(QStringLiteral("Sign in to GitHub first"), QStringLiteral("person.crop.circle.badge.xmark"),
                                /*isError*/ true);
                      return QtFuture::makeReadyFuture();
                  }
                  // Taken only when there is work to do, after the token check. The empty last
                  // step of the chain captures it, which keeps a copy alive through cloning,
                  // publishing and error handling.
                  GitOperationToken busy = beginGitOperation();
                  const GitHubService service = m_githubService;
                  const QString trimmedDescription = description.trimmed();
                  // Resolved here and not in the worker. A null actor means there is nothing to
                  // publish, and the worker then skips the commit check.
                  const auto publishingActor = publishing ? actorFor(*publishing) : nullptr;
                  return runInBackground(m_gitPool,
                                         [=] {
                                             // Nothing is made on GitHub for a repository with nothing to publish.
                                             if (publishingActor) requireCommitToPublish(*publishingActor, *publishing);
                                             const GitHubRepository created = service.createRepository(
                                                 trimmedName, trimmedDescription, isPrivate, organization, autoInit, token);
                                             // Both values travel on together: the later steps
                                             // need the repository's names as well as the address.
                                             return CreatedRepository{created, useSSH ? created.sshURL : created.cloneURL};
                                         })
                      .then(this,
                            [=, this](const CreatedRepository& created) {
                                // Done before the checks below, since the repository exists on
                                // GitHub from now on even if its address or name is refused or the
                                // git work fails. The new one goes to the front of the list.
                                mutateGithubUserRepos(
                                    [&](QList<GitHubRepository>& repositories) { repositories.prepend(created.repository); });
                                // The address comes from GitHub's reply: git gets only an https or ssh address on
                                // GitHub's host, never something it would read as an option or a local path.
                                if (!service.isAcceptedGitURL(created.remoteURL)) {
                                    showToast(QStringLiteral("GitHub sent a repository address that is not https or ssh on ") +
                                                  GitHubService::host.toString() + QStringLiteral(": ") + created.remoteURL,
                                              failureSymbol, /*isError*/ true);
                                    // Ends the chain before git gets the address. The repository
                                    // on GitHub is left in place.
                                    return QtFuture::makeReadyFuture();
                                }
                                const QString webAddress = GitHubService::webAddressText(created.repository.fullName);
                                if (publishing) {
                                    const auto actor = actorFor(*publishing);
                                    // The publishing branch returns from here, so the folder
                                    // checks and the clone below are not reached. Whatever
                                    // publishToNewRemote throws goes to the handlers at the end.
                                    return runInBackground(m_gitPool,
                                                           [actor, item = *publishing, url = created.remoteURL] {
                                                               publishToNewRemote(*actor, item, url);
                                                           })
                                        .then(this,
                                              [this, repositoryID = publishing->id] {
                                                  // The refresh is unwrapped into the chain, so the
                                                  // success toast waits for it to finish.
                                                  return refreshChangedRepository(repositoryID);
                                              })
                                        .unwrap()
                                        .then(this, [this, name = publishing->name, webAddress] {
                                            showToast(QStringLiteral("Published ") + name + QStringLiteral(" to ") + webAddress,
                                                      QStringLiteral("checkmark.seal.fill"));
                                        });
                                }
                                // The folder name comes from GitHub's reply too: it must be one folder name.
                                if (const auto problem = cloneDirectoryNameProblem(created.repository.name)) {
                                    showToast(*problem, failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture();
                                }
                                const QString destination = cloneDestinationPath(destinationParent, created.repository.name);
                                return runInBackground(m_gitPool,
                                                       [url = created.remoteURL, destination] {
                                                           // Called on the class, not through actorFor, as the
                                                           // library has no entry for the destination yet. The
                                                           // result is a hook's warning if there was one; a
                                                           // failed clone arrives as an exception.
                                                           return RepositoryActor::clone(
                                                               url, destination,
                                                               GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
                                                       })
                                    .then(this,
                                          [this, destination, logicalFolderID,
                                           webAddress](const std::optional<QString>& hookWarning) {
                                              // The folder chosen when the person asked, "Ungrouped" too.
                                              return addLocalRepositoryIntoFolder(destination, logicalFolderID)
                                                  .then(this, [this, webAddress,
                                                               hookWarning](const AddRepositoryOutcome& outcome) {
                                                      // A clone the library did not take has already been reported.
                                                      if (!outcome.succeeded()) return;
                                                      // The clone's hook warning was carried past the
                                                      // adding step to be told here, together with the
                                                      // success.
                                                      const ToastMessage shown = OutcomeTexts::withHookWarning(
                                                          ToastMessage{.title = QStringLiteral("Created & cloned ") +
                                                                                webAddress,
                                                                       .symbol = QStringLiteral("checkmark.seal.fill")},
                                                          hookWarning);
                                                      showToast(shown.title, shown.symbol);
                                                  });
                                          })
                                    .unwrap();
                            })
                      .unwrap()
                      .onFailed(this, [this](const GitHubError& error) {
                          // Reached by a GitHubError from any earlier step, including those inside
                          // the unwrapped futures. Handling it turns the failed future into a
                          // finished one, so the steps that follow run as usual.
                          showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                      })
                      .onFailed(this, [this](const GitCLIError& error) {
                          // Covers git's failures in the publishing as well as in the cloning
                          // branch. Since the error is consumed here, the last step runs after it
                          // too and drops its copy of the busy token.
                          showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                      })
                      .then(this, [busy] {});
              })
        .unwrap();
}
