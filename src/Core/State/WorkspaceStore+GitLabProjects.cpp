/*
 * Matches GitLab projects to local repositories, and creates new projects that then either receive
 * a local repository's commits or are cloned to disk. Creation reads the token, calls GitLab in
 * the background and hands the reply to the publish step or the clone step. The continuations run
 * on the store's thread, and the resulting bool is true only when the whole chain went through.
 * One GitOperationToken goes from creation into the chosen step and is held by that step's
 * continuations. A step that fails shows its own toast and ends the chain with false.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabRepositoryURL.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/State/CloneDestination.h"
#include "Core/State/GitLabStepOutcome.h"
#include "Core/State/GitLabTokenRead.h"
#include "Core/State/OutcomeTexts.h"
#include "Core/State/PublishToNewRemote.h"

#include <QCollator>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");
const QString successSymbol = QStringLiteral("checkmark.seal.fill");

}  // namespace

// Returns the first repository in m_repositories that passes either of two tests, so list order
// decides between several clones of one project. Paths and names are compared without regard to
// case: a remote parsed as "Team/App" matches the target "team/app".
std::optional<RepositoryItem> WorkspaceStore::localRepository(const GitLabProject& project) const {
    const QString target = project.pathWithNamespace.toLower();
    const QString host = GitLabKeychainStore::configuredHost();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const RepositoryItem& repository : m_repositories) {
        const auto identifier = GitLabService::parseRemoteURL(repository.remoteURL, host);
        if (identifier && identifier->pathWithNamespace.toLower() == target) return repository;
        // Fallback for a remote that did not parse to the same path. The name has to agree too,
        // because the text search alone is loose: "team/app" is also contained in
        // "team/app-tools", but a repository named "app-tools" is turned down for the project
        // "app".
        if (collator.compare(repository.name, project.name) == 0 && repository.remoteURL.toLower().contains(target))
            return repository;
    }
    return std::nullopt;
}

// Resolves to true once the new project has been published to, or cloned and added. False does not
// mean that GitLab has no new project: a failure after the creation step leaves the project there
// and in the store's list.
QFuture<bool> WorkspaceStore::createGitLabProject(const QString& name, const QString& description,
                                                  const QString& visibility, std::optional<qint64> namespaceID,
                                                  bool useSSH, const QString& destinationParent,
                                                  const std::optional<QUuid>& logicalFolderID,
                                                  bool publishActiveLocalRepo) {
    const QString trimmedName = name.trimmed();
    // A name made only of spaces ends here, before the token is read and without a toast.
    if (trimmedName.isEmpty()) return QtFuture::makeReadyFuture(false);
    // Publishing acts on the repository active now, whatever becomes active while GitLab answers.
    const std::optional<RepositoryItem> publishing = publishActiveLocalRepo ? activeRepository() : std::nullopt;
    // The parameters are references that may be gone when the token arrives, so the lambda
    // captures copies of them.
    return afterGitLabTokenRead(this,
              [=, this](const QString& token) {
                  if (token.isEmpty()) {
                      showToast(QStringLiteral("Sign in to GitLab first"), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  // Begun after the token check, so an attempt without a sign-in starts no
                  // operation. The continuation below captures it and passes it on to the publish
                  // or clone step.
                  GitOperationToken busy = beginGitOperation();
                  const QString baseURL = GitLabKeychainStore::baseURLString();
                  const QString trimmedDescription = description.trimmed();
                  const auto publishingActor = publishing ? actorFor(*publishing) : nullptr;
                  // The job captures only values and no store pointer: everything it needs from
                  // the store is read before it starts.
                  return runInBackground(m_gitPool,
                                         [=] {
                                             // Nothing is made on GitLab for a repository with nothing to publish.
                                             if (publishingActor) requireCommitToPublish(*publishingActor, *publishing);
                                             // The result of the check above is not used, so only
                                             // an exception from it keeps this call from running.
                                             // That exception arrives in the continuation as a
                                             // failed creation.
                                             return GitLabService::createProject(trimmedName, trimmedDescription,
                                                                                 visibility, namespaceID,
                                                                                 !publishActiveLocalRepo, baseURL,
                                                                                 token);
                                         })
                      .then(this,
                            [=, this](QFuture<GitLabProject> creation) {
                                // Taking the future instead of its value lets this continuation
                                // run after an exception too; one that takes a GitLabProject would
                                // be skipped and no toast shown.
                                const auto created = gitLabStepOutcome(creation);
                                if (!created.value) {
                                    showToast(created.failure, failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture(false);
                                }
                                const GitLabProject& project = *created.value;
                                // Listed before the next step starts, so the project stays visible
                                // even when publishing or cloning fails.
                                mutateGitlabProjects([&](QList<GitLabProject>& projects) { projects.prepend(project); });
                                const QString remoteURL = useSSH ? project.sshURLToRepo : project.httpURLToRepo;
                                // The address comes from the server's reply and is checked before
                                // either step hands it to git. A refusal gives false although the
                                // project exists by then.
                                if (!GitLabRepositoryURL::isOnInstance(remoteURL, GitLabKeychainStore::configuredHost())) {
                                    showToast(QStringLiteral("GitLab gave a repository address outside the instance: ") +
                                                  remoteURL,
                                              failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture(false);
                                }
                                // With no repository to publish, the new project is cloned instead.
                                if (publishing) return publishToGitLabProject(*publishing, project, remoteURL, busy);
                                return cloneGitLabProject(project, remoteURL, destinationParent, logicalFolderID, busy);
                            })
                      .unwrap();
              });
}

// Publishes in the background, refreshes the repository and only then reports success. The
// continuations copy the id, name and path because the reference parameters need not outlive this
// call. They capture busy without reading it, which holds the token until the refresh is over.
QFuture<bool> WorkspaceStore::publishToGitLabProject(const RepositoryItem& repository, const GitLabProject& project,
                                                     const QString& remoteURL, GitOperationToken busy) {
    const auto actor = actorFor(repository);
    return runInBackground(m_gitPool,
                           [actor, repository, remoteURL] { publishToNewRemote(*actor, repository, remoteURL); })
        .then(this,
              [this, busy, repositoryID = repository.id, name = repository.name,
               path = project.pathWithNamespace](QFuture<void> published) {
                  if (const auto failure = gitLabStepFailure(published)) {
                      showToast(*failure, failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  // The toast and the true result wait for the refresh, so a caller that sees true
                  // can expect the refresh to have finished.
                  return refreshChangedRepository(repositoryID).then(this, [this, busy, name, path] {
                      showToast(QStringLiteral("Published ") + name + QStringLiteral(" to GitLab (") + path + u')',
                                successSymbol);
                      return true;
                  });
              })
        .unwrap();
}

// Clones into a folder named after the project below destinationParent, then adds that folder to
// the workspace under logicalFolderID. The result is true only when both steps succeed.
QFuture<bool> WorkspaceStore::cloneGitLabProject(const GitLabProject& project, const QString& remoteURL,
                                                 const QString& destinationParent,
                                                 const std::optional<QUuid>& logicalFolderID, GitOperationToken busy) {
    // The folder is named by the server's reply: it must be one folder name inside the parent.
    if (const auto problem = cloneDirectoryNameProblem(project.name)) {
        showToast(*problem, failureSymbol, /*isError*/ true);
        return QtFuture::makeReadyFuture(false);
    }
    // Joined only after the name passed the check above; the order matters because the name
    // becomes part of a path on disk.
    const QString destination = cloneDestinationPath(destinationParent, project.name);
    return runInBackground(m_gitPool,
                           [remoteURL, destination] {
                               return RepositoryActor::clone(remoteURL, destination,
                                                             GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
                           })
        .then(this,
              [this, busy, destination, logicalFolderID,
               path = project.pathWithNamespace](QFuture<std::optional<QString>> cloned) {
                  // Converting to QFuture<void> drops the value so that the shared failure helper
                  // can be used. The original future keeps its optional warning, and result() is
                  // read further down only after this branch has ruled out a failure.
                  if (const auto failure = gitLabStepFailure(QFuture<void>(cloned))) {
                      showToast(*failure, failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  // The folder chosen when the person asked, none meaning ungrouped.
                  return addLocalRepositoryIntoFolder(destination, logicalFolderID)
                      .then(this, [this, busy, path, hookWarning = cloned.result()](const AddRepositoryOutcome& outcome) {
                          if (!outcome.succeeded()) return false;  // its failure is reported already
                          // A warning from the clone changes the wording of the toast but not the
                          // outcome: the result is still true.
                          const ToastMessage shown = OutcomeTexts::withHookWarning(
                              ToastMessage{.title = QStringLiteral("Created & cloned GitLab project ") + path,
                                           .symbol = successSymbol},
                              hookWarning);
                          showToast(shown.title, shown.symbol);
                          return true;
                      });
              })
        .unwrap();
}
