#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabRepositoryURL.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/Models/CheckedOutBranch.h"
#include "Core/State/CloneDestination.h"
#include "Core/State/GitLabStepOutcome.h"
#include "Core/State/GitLabTokenRead.h"

#include <QCollator>

#include <algorithm>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");
const QString successSymbol = QStringLiteral("checkmark.seal.fill");

// Points "origin" at the project (re-pointing an existing "origin", whose name is compared exactly) and
// pushes the current branch with its upstream set; nothing is pushed before the first commit.
void publishRepository(const RepositoryActor& actor, const QString& remoteURL, const QString& currentBranch,
                       bool hasCommits) {
    QList<GitRemote> remotes;
    try {
        remotes = actor.loadRemotes();
    } catch (const GitCLIError&) {
        // Listed as none: adding "origin" then reports a clash itself.
    }
    const bool hasOrigin = std::any_of(remotes.cbegin(), remotes.cend(),
                                       [](const GitRemote& remote) { return remote.name == u"origin"; });
    if (hasOrigin)
        actor.setRemoteURL(QStringLiteral("origin"), remoteURL);
    else
        actor.addRemote(QStringLiteral("origin"), remoteURL);
    if (!hasCommits) return;
    QStringList arguments{"push", "--progress", "-u", "origin"};
    if (!currentBranch.isEmpty()) {
        requireNotOption(currentBranch, QStringLiteral("branch name"));
        arguments << currentBranch;
    }
    actor.cli().run(arguments, actor.repositoryURL());
}

}  // namespace

std::optional<RepositoryItem> WorkspaceStore::localRepository(const GitLabProject& project) const {
    const QString target = project.pathWithNamespace.toLower();
    const QString host = GitLabKeychainStore::configuredHost();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const RepositoryItem& repository : m_repositories) {
        const auto identifier = GitLabService::parseRemoteURL(repository.remoteURL, host);
        if (identifier && identifier->pathWithNamespace.toLower() == target) return repository;
        if (collator.compare(repository.name, project.name) == 0 && repository.remoteURL.toLower().contains(target))
            return repository;
    }
    return std::nullopt;
}

QFuture<bool> WorkspaceStore::createGitLabProject(const QString& name, const QString& description,
                                                  const QString& visibility, std::optional<qint64> namespaceID,
                                                  bool useSSH, const QString& destinationParent,
                                                  const std::optional<QUuid>& logicalFolderID,
                                                  bool publishActiveLocalRepo) {
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) return QtFuture::makeReadyFuture(false);
    return afterGitLabTokenRead(this,
              [=, this](const QString& token) {
                  if (token.isEmpty()) {
                      showToast(QStringLiteral("Sign in to GitLab first"), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  GitOperationToken busy = beginGitOperation();
                  const QString baseURL = GitLabKeychainStore::baseURLString();
                  const QString trimmedDescription = description.trimmed();
                  return runInBackground(m_gitPool,
                                         [=] {
                                             return GitLabService::createProject(trimmedName, trimmedDescription,
                                                                                 visibility, namespaceID,
                                                                                 !publishActiveLocalRepo, baseURL,
                                                                                 token);
                                         })
                      .then(this,
                            [=, this](QFuture<GitLabProject> creation) {
                                const auto created = gitLabStepOutcome(creation);
                                if (!created.value) {
                                    showToast(created.failure, failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture(false);
                                }
                                const GitLabProject& project = *created.value;
                                mutateGitlabProjects([&](QList<GitLabProject>& projects) { projects.prepend(project); });
                                const QString remoteURL = useSSH ? project.sshURLToRepo : project.httpURLToRepo;
                                if (!GitLabRepositoryURL::isOnInstance(remoteURL, GitLabKeychainStore::configuredHost())) {
                                    showToast(QStringLiteral("GitLab gave a repository address outside the instance: ") +
                                                  remoteURL,
                                              failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture(false);
                                }
                                // With no repository to publish, the new project is cloned instead.
                                if (publishActiveLocalRepo && activeRepository())
                                    return publishToGitLabProject(project, remoteURL, busy);
                                return cloneGitLabProject(project, remoteURL, destinationParent, logicalFolderID, busy);
                            })
                      .unwrap();
              });
}

QFuture<bool> WorkspaceStore::publishToGitLabProject(const GitLabProject& project, const QString& remoteURL,
                                                     GitOperationToken busy) {
    const auto repository = activeRepository();  // present: only then is a project published
    const auto actor = actorFor(*repository);
    return runInBackground(m_gitPool,
                           [actor, remoteURL, branch = checkedOutBranch(repository->currentBranch).value_or(QString()),
                            hasCommits = !repository->commits.isEmpty()] {
                               publishRepository(*actor, remoteURL, branch, hasCommits);
                           })
        .then(this,
              [this, busy, name = repository->name, path = project.pathWithNamespace](QFuture<void> published) {
                  if (const auto failure = gitLabStepFailure(published)) {
                      showToast(*failure, failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  return refreshActiveRepository(/*silent*/ true).then(this, [this, busy, name, path] {
                      showToast(QStringLiteral("Published ") + name + QStringLiteral(" to GitLab (") + path + u')',
                                successSymbol);
                      return true;
                  });
              })
        .unwrap();
}

QFuture<bool> WorkspaceStore::cloneGitLabProject(const GitLabProject& project, const QString& remoteURL,
                                                 const QString& destinationParent,
                                                 const std::optional<QUuid>& logicalFolderID, GitOperationToken busy) {
    // The folder is named by the server's reply: it must be one folder name inside the parent.
    if (const auto problem = cloneDirectoryNameProblem(project.name)) {
        showToast(*problem, failureSymbol, /*isError*/ true);
        return QtFuture::makeReadyFuture(false);
    }
    const QString destination = cloneDestinationPath(destinationParent, project.name);
    return runInBackground(m_gitPool,
                           [remoteURL, destination] {
                               RepositoryActor::clone(remoteURL, destination,
                                                      GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
                           })
        .then(this,
              [this, busy, destination, logicalFolderID, path = project.pathWithNamespace](QFuture<void> cloned) {
                  if (const auto failure = gitLabStepFailure(cloned)) {
                      showToast(*failure, failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  return addRealLocalRepository(destination, logicalFolderID)
                      .then(this, [this, busy, path](const AddRepositoryOutcome& outcome) {
                          if (!outcome.succeeded()) return false;  // its failure is reported already
                          showToast(QStringLiteral("Created & cloned GitLab project ") + path, successSymbol);
                          return true;
                      });
              })
        .unwrap();
}
