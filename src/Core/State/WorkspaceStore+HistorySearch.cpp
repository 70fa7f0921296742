/*
 * Runs searches through git over the active repository's history and puts their results into the
 * store or removes them again. m_historySearchRequest ties this together: starting a search and
 * dropping results both raise it, and a reply carrying an older number is ignored. Message mode
 * starts no git search; it only drops results left from one.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"

#include <algorithm>

QFuture<void> WorkspaceStore::executeHistorySearch() {
    const QString query = m_historySearchQuery.trimmed();
    const auto repository = activeRepository();
    if (m_historySearchMode == HistorySearchMode::message || query.isEmpty() || !repository) {
        dropHistorySearchResults();
        return QtFuture::makeReadyFuture();
    }

    // Only the newest search may write its results, and only into the repository it searched.
    const quint64 request = ++m_historySearchRequest;
    const QUuid repositoryID = repository->id;
    const auto actor = actorFor(*repository);
    setIsSearchingHistory(true);
    return runInBackground(m_gitPool,
                           [actor, query, mode = m_historySearchMode] {
                               return actor->searchCommits(query, mode, historySearchLimit);
                           })
        .then(this,
              [this, request, repositoryID](const QList<Commit>& results) {
                  // With search 4 answering after search 5 has begun, 4 differs from 5 and nothing
                  // is touched. The spinner is left alone too, since it now belongs to search 5.
                  if (request != m_historySearchRequest) return QtFuture::makeReadyFuture();
                  // Still the newest search, but for a repository no longer shown. No other reply
                  // will turn the spinner off, so it happens here.
                  if (m_activeRepositoryID != repositoryID) {
                      setIsSearchingHistory(false);
                      return QtFuture::makeReadyFuture();
                  }
                  setPickaxeSearchResults(results);
                  setSelectedCommitFileID(std::nullopt);
                  setSelectedCommitID(results.isEmpty() ? std::nullopt : std::optional(results.first().id));
                  // The spinner stays on until the first result's details are shown.
                  return loadDetailsForSelectedCommit().then(this, [this, request] {
                      if (request == m_historySearchRequest) setIsSearchingHistory(false);
                  });
              })
        .unwrap()
        .onFailed(this,
                  [this, request, repositoryID](const GitCLIError& error) {
                      // Git's own errors are shown, and only while the searched repository is
                      // still active. Other exceptions reach the handler below, which just stops
                      // the spinner.
                      if (request != m_historySearchRequest) return;
                      setIsSearchingHistory(false);
                      if (m_activeRepositoryID == repositoryID) {
                          showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"),
                                    /*isError*/ true);
                      }
                  })
        .onFailed(this, [this, request] {
            if (request == m_historySearchRequest) setIsSearchingHistory(false);
        });
}

void WorkspaceStore::clearPickaxeSearch() {
    setHistorySearchQuery(QString());
    dropHistorySearchResults();
}

// Raising the number makes a running search stale. Its reply will then leave the spinner alone, so
// the spinner is stopped here.
void WorkspaceStore::dropHistorySearchResults() {
    ++m_historySearchRequest;
    setIsSearchingHistory(false);
    if (!m_pickaxeSearchResults) return;
    // A chosen result stays chosen when the history shown again holds the same commit.
    const auto selected = selectedCommit();
    setPickaxeSearchResults(std::nullopt);
    const auto repository = activeRepository();
    if (!selected || !repository) return;
    const QList<Commit>& shown = activeCommitPool(*repository);
    const auto same = std::find_if(shown.cbegin(), shown.cend(),
                                   [&](const Commit& commit) { return commit.sha == selected->sha; });
    // The same commit can have another id in each list, so it is found by sha and selected again
    // only when the ids differ.
    if (same != shown.cend() && same->id != selected->id) selectCommit(same->id);
}
