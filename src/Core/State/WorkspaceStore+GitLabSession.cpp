/*
 * Signs in to and out of GitLab and keeps the user, projects and groups of the account in the
 * store. Restoring at launch, signing in with a given token and taking one from the glab CLI all
 * lead to loadGitLabSession; its two flags say whether to show the outcome and whether to store
 * the token. That method asks GitLab for the user first, and only a token that passes this check
 * is stored and used for the lists. A later refresh reads the stored token again and loads just
 * projects and groups.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/State/GitLabStepOutcome.h"
#include "Core/State/GitLabTokenRead.h"

#include <QPointer>
#include <QUrl>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");
// Shared by sign-in and refresh, so that both ask for projects with the same size.
constexpr int projectsPerPage = 100;

}  // namespace

// Without a stored token this finishes quietly and changes nothing. The load is silent so that a
// failed check shows no toast at launch, and it does not store the token because it has just been
// read from the store.
QFuture<void> WorkspaceStore::restoreGitLabSessionOnLaunch() {
    return afterGitLabTokenRead(this,
              [this](const QString& token) {
                  if (token.isEmpty()) return QtFuture::makeReadyFuture();
                  return loadGitLabSession(token, GitLabKeychainStore::baseURLString(), /*silent*/ true,
                                           /*storeOnSuccess*/ false);
              });
}

// A blank token finishes without a toast. The base URL is normalised once here, and the same text
// is then used for the requests and for the stored setting.
QFuture<void> WorkspaceStore::signInGitLab(const QString& token, const QString& baseURL) {
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty()) return QtFuture::makeReadyFuture();
    return loadGitLabSession(trimmed, GitLabKeychainStore::normalisedBaseURL(baseURL), /*silent*/ false,
                             /*storeOnSuccess*/ true);
}

// Looks up a token in the glab CLI for the host of baseURL and goes on as if that token had been
// given by hand: it is checked, stored and reported.
QFuture<void> WorkspaceStore::signInGitLabUsingGLabCLI(const QString& baseURL) {
    const QString instance = GitLabKeychainStore::normalisedBaseURL(baseURL);
    const QUrl instanceURL(instance);
    // Only the host part is passed to glab, without port or path. A URL that is invalid or has no
    // host falls back to the public GitLab host, while the load afterwards still uses the whole
    // instance URL.
    const QString host = instanceURL.isValid() && !instanceURL.host().isEmpty() ? instanceURL.host().toLower()
                                                                                : GitLabService::publicHost.toString();
    // Set before the CLI is asked, since loadGitLabSession sets it only once a token is there. The
    // branch without a token therefore has to clear it itself.
    setIsSigningInGitLab(true);
    return runInBackground(m_gitPool, [host] { return GitLabService::readTokenFromGLabCLI(host); })
        .then(this,
              [this, instance](const std::optional<QString>& token) {
                  if (!token) {
                      showToast(QStringLiteral("No authenticated glab CLI session found \u2014 paste a Personal "
                                               "Access Token instead"),
                                failureSymbol, /*isError*/ true);
                      setIsSigningInGitLab(false);
                      return QtFuture::makeReadyFuture();
                  }
                  return loadGitLabSession(*token, instance, /*silent*/ false, /*storeOnSuccess*/ true);
              })
        .unwrap();
}

// Clears the session in the store at once and does not wait for the keyring; the keyring's answer
// only decides which toast appears.
void WorkspaceStore::signOutGitLab() {
    // This form of then() has no context object that would tie it to the store's lifetime. The
    // QPointer becomes null when the store is destroyed, and the toast is then skipped.
    GitLabKeychainStore::clearToken().then(QtFuture::Launch::Sync, [store = QPointer(this)](bool removed) {
        if (!store) return;
        if (removed) {
            store->showToast(QStringLiteral("Signed out of GitLab"), QStringLiteral("rectangle.portrait.and.arrow.right"));
        } else {
            store->showToast(
                QStringLiteral("Signed out of GitLab, but the system keyring could not remove the stored token"),
                failureSymbol, /*isError*/ true);
        }
    });
    setGitlabUser(std::nullopt);
    setGitlabProjects({});
    setGitlabGroups({});
    clearMergeRequests();
}

// Loads projects first and groups after them. A failed project load shows its error, keeps the old
// lists and never asks for groups.
QFuture<void> WorkspaceStore::refreshGitLabProjects() {
    return afterGitLabTokenRead(this,
              [this](const QString& token) {
                  if (token.isEmpty()) return QtFuture::makeReadyFuture();
                  const QString baseURL = GitLabKeychainStore::baseURLString();
                  return runInBackground(m_gitPool,
                                         [baseURL, token] {
                                             return GitLabService::fetchUserProjects(baseURL, token, projectsPerPage);
                                         })
                      .then(this,
                            [this, token](QFuture<QList<GitLabProject>> loaded) {
                                const auto projects = gitLabStepOutcome(loaded);
                                if (!projects.value) {
                                    showToast(projects.failure, failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture();
                                }
                                setGitlabProjects(*projects.value);
                                const QString baseURL = GitLabKeychainStore::baseURLString();
                                return runInBackground(m_gitPool,
                                                       [baseURL, token] {
                                                           return GitLabService::fetchUserGroups(baseURL, token);
                                                       })
                                    .then(this, [this](QFuture<QList<GitLabGroup>> loadedGroups) {
                                        // A failed group load is passed over: the earlier groups
                                        // stay, and the toast still counts the projects. With 42
                                        // projects it reads "Refreshed 42 GitLab projects".
                                        if (const auto groups = gitLabStepOutcome(loadedGroups); groups.value)
                                            setGitlabGroups(*groups.value);
                                        showToast(QStringLiteral("Refreshed %1 GitLab projects")
                                                      .arg(m_gitlabProjects.size()),
                                                  QStringLiteral("arrow.clockwise"));
                                    });
                            })
                      .unwrap();
              });
}

// Common path of every sign-in. The base URL is a parameter because a newly entered instance is
// not in the settings until its token has been accepted. The signing-in flag stays set until the
// lists and merge requests are done, or until the user check fails.
QFuture<void> WorkspaceStore::loadGitLabSession(const QString& token, const QString& baseURL, bool silent,
                                                bool storeOnSuccess) {
    setIsSigningInGitLab(true);
    return runInBackground(m_gitPool, [baseURL, token] { return GitLabService::fetchAuthenticatedUser(baseURL, token); })
        .then(this,
              [this, token, baseURL, silent, storeOnSuccess](QFuture<GitLabUser> checked) {
                  const auto user = gitLabStepOutcome(checked);
                  if (!user.value) {
                      // The token was never stored for this instance, so the stored one, if any, stays; a
                      // restore keeps its token for the next start.
                      if (!silent) showToast(user.failure, failureSymbol, /*isError*/ true);
                      setIsSigningInGitLab(false);
                      return QtFuture::makeReadyFuture();
                  }
                  // A future that is already finished lets the chain below stay the same when
                  // there is nothing to store.
                  QFuture<void> stored = QtFuture::makeReadyFuture();
                  if (storeOnSuccess) {
                      // URL and token are written together after the check, so the stored token
                      // belongs to the stored instance.
                      GitLabKeychainStore::setBaseURLString(baseURL);
                      stored = GitLabKeychainStore::saveToken(token);
                  }
                  setGitlabUser(*user.value);
                  // Both list requests are started here, before anything is awaited; the chain
                  // below only fixes the order in which their results are applied.
                  auto projects = runInBackground(m_gitPool, [baseURL, token] {
                      return GitLabService::fetchUserProjects(baseURL, token, projectsPerPage);
                  });
                  auto groups = runInBackground(m_gitPool,
                                                [baseURL, token] { return GitLabService::fetchUserGroups(baseURL, token); });
                  // Waits for the token to be saved before going on, because the sign-in toast
                  // asks whether the keyring took it and that is known only afterwards.
                  return stored
                      .then(QtFuture::Launch::Sync, [projects] { return projects; })
                      .unwrap()
                      .then(this,
                            [this, groups](QFuture<QList<GitLabProject>> loaded) {
                                // A failed load gives an empty list, as it does for groups below.
                                // The lists of an account signed in earlier are thereby replaced
                                // and do not stay beside the new user.
                                setGitlabProjects(gitLabStepOutcome(loaded).value.value_or(QList<GitLabProject>()));
                                return groups;
                            })
                      .unwrap()
                      .then(this,
                            [this, silent, username = user.value->username](QFuture<QList<GitLabGroup>> loaded) {
                                setGitlabGroups(gitLabStepOutcome(loaded).value.value_or(QList<GitLabGroup>()));
                                if (!silent) {
                                    QString title = QStringLiteral("Signed in to GitLab as @") + username;
                                    if (GitLabKeychainStore::isTokenKeptForThisRunOnly())
                                        title += QStringLiteral(" (no keyring took the token: kept until quit)");
                                    showToast(title, QStringLiteral("checkmark.seal.fill"));
                                }
                                // Merge requests are loaded only when there is an active GitLab
                                // project. The signing-in flag is cleared after that refresh, not
                                // before.
                                if (!activeGitLabProject()) return QtFuture::makeReadyFuture();
                                return refreshMergeRequests(/*silent*/ true);
                            })
                      .unwrap()
                      .then(this, [this] { setIsSigningInGitLab(false); });
              })
        .unwrap();
}
