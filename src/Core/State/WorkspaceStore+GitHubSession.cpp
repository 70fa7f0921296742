/*
 * Signs in to GitHub with a typed token or one from the gh tool, signs out, restores the session
 * at launch and loads the account's repositories and organizations. Both ways of signing in meet
 * in completeGitHubSignIn, which checks the token with GitHub before storing it.
 * m_githubSessionGeneration ties the steps together: sign-out raises it, and the steps that fill
 * in account data compare it with the value read at their start. An answer that belongs to an
 * ended session is thus dropped.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubKeychainStore.h"

#include <QPointer>

// The keyring answers on the main thread whenever it likes, possibly after the store is gone; so what
// follows a keyring answer runs synchronously behind a guard of the store, never with the store as the
// context of a continuation (which must be alive when its future finishes).

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

// Turns any exception into an empty optional. A failed request gives nullopt, while a successful
// one without entries gives an optional holding an empty list, so callers can tell the two apart.
// result() would block on an unfinished future; the callers here pass finished ones.
template <typename T>
std::optional<T> resultOf(QFuture<T> future) {
    try {
        return future.result();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// Empty when no repository is active and also when its remote is not one parseRemote accepts.
std::optional<GitHubRepoIdentifier> WorkspaceStore::activeGitHubRepository() const {
    const auto repository = activeRepository();
    return repository ? GitHubService::parseRemote(repository->remoteURL) : std::nullopt;
}

void WorkspaceStore::signInGitHubWithToken(const QString& token) {
    // Pasted tokens often carry a space or line break at the end. Blank input returns before the
    // signing-in flag is set, so nothing has to reset it.
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty()) return;
    setIsSigningInGitHub(true);
    // Runs when the whole sign-in is over, including the account lists and the pull requests,
    // whether or not the token was accepted.
    completeGitHubSignIn(trimmed).then(QtFuture::Launch::Sync, [store = QPointer(this)] {
        if (store) store->setIsSigningInGitHub(false);
    });
}

void WorkspaceStore::signInGitHubWithGHCLI() {
    // Set before the worker starts. Both outcomes below return a future that is unwrapped, so with
    // or without a token the last step clears the flag.
    setIsSigningInGitHub(true);
    runInBackground(m_gitPool, [paths = m_ghCandidatePaths] { return GitHubService::importTokenFromGHCLI(paths); })
        .then(this,
              [this](const std::optional<QString>& token) {
                  if (token) return completeGitHubSignIn(*token);
                  showToast(QStringLiteral("GitHub CLI (gh) not signed in — use Personal Access Token or Device Login"),
                            QStringLiteral("person.crop.circle.badge.xmark"), /*isError*/ true);
                  return QtFuture::makeReadyFuture();
              })
        .unwrap()
        .then(QtFuture::Launch::Sync, [store = QPointer(this)] {
            if (store) store->setIsSigningInGitHub(false);
        });
}

// The order is user, keyring, account lists, toast, pull requests. Fetching the user first proves
// that the token works, so one GitHub refuses is not stored.
QFuture<void> WorkspaceStore::completeGitHubSignIn(const QString& token) {
    // Read before the first wait. If it is 3 here and a sign-out makes it 4 before GitHub answers,
    // 3 differs from 4 and the answer is dropped.
    const quint64 generation = m_githubSessionGeneration;
    const GitHubService service = m_githubService;
    return runInBackground(m_gitPool, [service, token] { return service.fetchAuthenticatedUser(token); })
        .then(this,
              [this, token, generation](QFuture<GitHubUser> answered) {
                  GitHubUser user;
                  try {
                      user = answered.result();
                  } catch (const GitHubError& error) {
                      showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture();
                  }
                  // Tested before saving: otherwise a sign-in finishing late would put a token
                  // back into the keyring that the sign-out had just cleared.
                  if (generation != m_githubSessionGeneration) return QtFuture::makeReadyFuture();
                  return GitHubKeychainStore::saveToken(token)
                      .then(QtFuture::Launch::Sync,
                            [store = QPointer(this), token, generation, user](bool storedInKeyring) {
                                // Saving is a wait of its own, during which a sign-out can happen,
                                // so the generation is compared again before the user is shown.
                                if (!store || generation != store->m_githubSessionGeneration)
                                    return QtFuture::makeReadyFuture();
                                store->setGithubUser(user);
                                // Failed lists are emptied here, so that those of an account used
                                // before do not appear under the new user.
                                return store->loadGitHubAccountLists(token, generation, /*emptyOnFailure*/ true)
                                    .then(store.data(),
                                          [store, generation, user, storedInKeyring] {
                                              if (generation != store->m_githubSessionGeneration)
                                                  return QtFuture::makeReadyFuture();
                                              QString title = QStringLiteral("Signed in to GitHub as @") + user.login;
                                              // A keyring that refuses the token does not undo the
                                              // sign-in; the person is only told about it in the
                                              // toast.
                                              if (!storedInKeyring)
                                                  title += QStringLiteral(" (the system keyring did not take the "
                                                                          "token: it is kept for this session only)");
                                              store->showToast(title, QStringLiteral("checkmark.seal.fill"));
                                              return store->refreshPullRequestsAfterSignIn();
                                          })
                                    .unwrap();
                            })
                      .unwrap();
              })
        .unwrap();
}

void WorkspaceStore::signOutGitHub() {
    // Raised before anything else, so that account answers still on their way no longer match.
    ++m_githubSessionGeneration;
    // The keyring's answer decides only which toast appears. The state below is cleared at once,
    // without waiting for it and even if the removal fails.
    GitHubKeychainStore::clearToken().then(QtFuture::Launch::Sync, [store = QPointer(this)](bool removed) {
        if (!store) return;
        if (removed) {
            store->showToast(QStringLiteral("Signed out of GitHub"), QStringLiteral("person.crop.circle.badge.minus"));
        } else {
            store->showToast(
                QStringLiteral("Signed out of GitHub, but the system keyring could not remove the stored token"),
                failureSymbol, /*isError*/ true);
        }
    });
    setGithubUser(std::nullopt);
    setGithubUserRepos({});
    setGithubOrganizations({});
    setPullRequests({});
    setSelectedPRID(std::nullopt);
    setSelectedPRCheckRuns({});
}

// Follows the steps of a sign-in without saving the token, which is in the keyring already, and
// without any toast of its own.
QFuture<void> WorkspaceStore::restoreGitHubSessionOnLaunch() {
    const quint64 generation = m_githubSessionGeneration;
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [store = QPointer(this), generation](const QString& token) {
                  // No stored token simply means that nobody was signed in. The generation differs
                  // if a sign-out came before the keyring's answer.
                  if (!store || token.isEmpty() || generation != store->m_githubSessionGeneration)
                      return QtFuture::makeReadyFuture();
                  const GitHubService service = store->m_githubService;
                  return runInBackground(store->m_gitPool, [service, token] { return service.fetchAuthenticatedUser(token); })
                      .then(store.data(),
                            [store, token, generation](QFuture<GitHubUser> answered) {
                                // A token that no longer works stays stored; the start stays quiet.
                                const auto user = resultOf(answered);
                                // An empty user stands for every kind of failure, a missing
                                // network as well as a refused token; all of them leave the app
                                // signed out.
                                if (!user || generation != store->m_githubSessionGeneration)
                                    return QtFuture::makeReadyFuture();
                                store->setGithubUser(*user);
                                return store->loadGitHubAccountLists(token, generation, /*emptyOnFailure*/ true)
                                    .then(store.data(),
                                          [store, generation] {
                                              if (generation != store->m_githubSessionGeneration)
                                                  return QtFuture::makeReadyFuture();
                                              return store->refreshPullRequestsAfterSignIn();
                                          })
                                    .unwrap();
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<void> WorkspaceStore::refreshGitHubRepositories() {
    // Not compared in this method: it is handed on, and loadGitHubAccountLists tests it before it
    // changes either list.
    const quint64 generation = m_githubSessionGeneration;
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [store = QPointer(this), generation](const QString& token) {
                  if (!store || token.isEmpty()) return QtFuture::makeReadyFuture();
                  // Here the lists on screen belong to the same session, so a failed refresh keeps
                  // them instead of emptying them.
                  return store->loadGitHubAccountLists(token, generation, /*emptyOnFailure*/ false);
              })
        .unwrap();
}

// The returned future finishes after both lists are dealt with. Failures are not reported: each
// list is emptied or kept according to emptyOnFailure, independently of the other.
QFuture<void> WorkspaceStore::loadGitHubAccountLists(const QString& token, quint64 generation, bool emptyOnFailure) {
    const GitHubService service = m_githubService;
    // Both requests start before either answer is awaited.
    QFuture<QList<GitHubRepository>> repositories =
        runInBackground(m_gitPool, [service, token] { return service.fetchUserRepositories(token); });
    QFuture<QList<GitHubOrganization>> organizations =
        runInBackground(m_gitPool, [service, token] { return service.fetchUserOrganizations(token); });
    // The answers are applied in a fixed order, repositories first, even if the organizations
    // arrive earlier. The lambda is mutable because then() is called on its captured copy of the
    // second future, which would otherwise be const.
    return repositories
        .then(this,
              [this, generation, emptyOnFailure, organizations](QFuture<QList<GitHubRepository>> answered) mutable {
                  if (generation != m_githubSessionGeneration) return QtFuture::makeReadyFuture();
                  if (const auto list = resultOf(answered)) {
                      setGithubUserRepos(*list);
                  } else if (emptyOnFailure) {
                      setGithubUserRepos({});
                  }
                  return organizations.then(this, [this, generation, emptyOnFailure](QFuture<QList<GitHubOrganization>> done) {
                      // Compared once more, as a sign-out can fall between the two answers.
                      if (generation != m_githubSessionGeneration) return;
                      if (const auto list = resultOf(done)) {
                          setGithubOrganizations(*list);
                      } else if (emptyOnFailure) {
                          setGithubOrganizations({});
                      }
                  });
              })
        .unwrap();
}

QFuture<void> WorkspaceStore::refreshPullRequestsAfterSignIn() {
    // Silent because the person asked to sign in, not to load this list: no loading flag and no
    // failure toast. Without a GitHub remote nothing is requested and the caller gets a finished
    // future.
    return activeGitHubRepository() ? refreshPullRequests(/*silent*/ true) : QtFuture::makeReadyFuture();
}
