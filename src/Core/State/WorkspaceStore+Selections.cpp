/*
 * Keeps the selected working copy file, commit and stash together with the details and diffs shown
 * for them. A selection is stored first, then a load captures what it needs by value, reads on the
 * git pool and returns to the store's thread. There the load's ticket is checked and the target is
 * looked up again by id before anything is written, because the user or a reload may have moved
 * on. Commit and stash details run in two stages: the file list first, then line counts and the
 * chosen file's diff.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"
#include "Core/State/QuietLoad.h"
#include "Core/State/SelectionCarryOver.h"

#include <QScopeGuard>

#include <memory>
#include <utility>

namespace {

// What one file's load brought: the image's two sides when it is an image, the hunks when it has text.
struct LoadedFileDiff {
    std::optional<BinaryImagePair> images;
    // Without a value, the hunks on show stay as they are; an empty list that was read does
    // replace them.
    std::optional<DiffHunkList> hunks;
};
// Held by pointer, so that its continuation can take the hunks out of the future: used or dropped, they are
// then let go off the main thread, not when the future ends.
using LoadedFileDiffHandle = std::shared_ptr<LoadedFileDiff>;

// Shows the hunks read of a file's diff, and whether git's diff went on past them. The hunks shown
// before can be tens of thousands of lines: they are let go on `pool`.
void showHunks(QThreadPool& pool, FileChange& file, const DiffHunkList& hunks) {
    // The exchange puts the new hunks in place and hands the old list to the pool in one step.
    freeOffMainThread(pool, std::exchange(file.hunks, hunks));
    file.isDiffCut = hunks.isCut;
}

} // namespace

// --- Commit lookup and update ---

const QList<Commit>& WorkspaceStore::activeCommitPool(const RepositoryItem& repository) const {
    // Search results count only while the search mode is something other than message; then come
    // the scoped commits, then the repository's own. The result is a reference into the store or
    // into `repository`, so it must not be kept after either changes or goes away.
    if (m_historySearchMode != HistorySearchMode::message && m_pickaxeSearchResults) return *m_pickaxeSearchResults;
    if (m_scopedCommits) return *m_scopedCommits;
    return repository.commits;
}

// Unlike activeCommitPool, this looks through every list whatever the search mode is, so a commit
// is still found when its list is not the active one. The result is a copy: edits have to go
// through mutateCommit.
std::optional<Commit> WorkspaceStore::findCommit(const QUuid& commitID) const {
    if (m_pickaxeSearchResults) {
        if (auto found = elementWithID(*m_pickaxeSearchResults, commitID)) return found;
    }
    if (m_scopedCommits) {
        if (auto found = elementWithID(*m_scopedCommits, commitID)) return found;
    }
    if (const auto repository = activeRepository()) return elementWithID(repository->commits, commitID);
    return std::nullopt;
}

// `change` runs once for each list that holds the commit, so up to three times. It must therefore
// give the same result each time and not move anything out of its captures, or the second list
// would receive an emptied value.
void WorkspaceStore::mutateCommit(const QUuid& commitID, const std::function<void(Commit&)>& change) {
    // Ids are made anew by every load, so a commit normally lives in one list; each list holding it changes.
    if (m_pickaxeSearchResults && elementWithID(*m_pickaxeSearchResults, commitID)) {
        QList<Commit> results = *m_pickaxeSearchResults;
        change(editableElementWithID(results, commitID));
        setPickaxeSearchResults(std::move(results));
    }
    if (m_scopedCommits && elementWithID(*m_scopedCommits, commitID)) {
        QList<Commit> scoped = *m_scopedCommits;
        change(editableElementWithID(scoped, commitID));
        setScopedCommits(std::move(scoped));
    }
    const auto index = activeRepositoryIndex();
    // std::as_const keeps operator[] from detaching the shared list just for a look. The id is
    // checked here because editableElementWithID hands back a reference and so cannot report a
    // missing element.
    if (!index || !elementWithID(std::as_const(m_repositories)[*index].commits, commitID)) return;
    mutateRepositories([&](QList<RepositoryItem>& repositories) {
        change(editableElementWithID(repositories[*index].commits, commitID));
    });
}

// --- Working copy ---

void WorkspaceStore::selectWorkingCopyFile(const QUuid& fileID) {
    // The selection has to be stored before the load, which takes no id and asks the store for the
    // selected file.
    setSelectedFileID(fileID);
    loadDiffForSelectedWorkingCopyFile();
}

// Reads the selected file's images, its hunks or both, and stores them if they are still wanted.
// With no repository or no file selected it clears the image preview and returns a finished
// future.
QFuture<void> WorkspaceStore::loadDiffForSelectedWorkingCopyFile() {
    const auto repository = activeRepository();
    const auto file = selectedWorkingCopyFile();
    if (!repository || !file) {
        setImageDiff(DiffSource::workingCopy, std::nullopt, std::nullopt);
        return QtFuture::makeReadyFuture();
    }
    const bool isImage = file->supportsVisualImageDiff();
    // Worked out before the job starts, so the images that arrive later are labelled with the file
    // they were read for and not with one selected since.
    const auto origin = diffPreviewOrigin(DiffSource::workingCopy, file->path);
    // A file without a visual diff drops the old preview at once. For an image the old preview is
    // left until the new pair arrives.
    if (!isImage) setImageDiff(DiffSource::workingCopy, std::nullopt, std::nullopt);
    // The ticket ties the result to this load and this repository; the continuation has it checked
    // against the repository active by then.
    const LoadTicket ticket = m_workingCopyDiffLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    // The job gets copies of the file and of the diff settings, since it runs on another thread
    // and must not read the store's members. A setting changed during the read takes effect only
    // with the next load.
    QFuture<void> read = runInBackground(m_gitPool,
                           [actor, file = *file, isImage, ignoreWhitespace = m_ignoreWhitespace,
                            contextLines = m_diffContextLines] {
                               LoadedFileDiff loaded;
                               if (isImage) loaded.images = actor->loadBinaryImageDiff(file.path);
                               // A binary image has no text to show; an SVG file has both.
                               if (!file.isBinaryImage) {
                                   loaded.hunks = quietly([&] {
                                       return actor->loadWorkingCopyDiff(file, ignoreWhitespace, contextLines);
                                   });
                               }
                               return std::make_shared<LoadedFileDiff>(std::move(loaded));
                           })
        .then(this, [this, ticket, origin, fileID = file->id](const LoadedFileDiffHandle& read) {
            LoadedFileDiff& loaded = *read;
            // Set up before the first return, so that a late result is also let go on the pool. It
            // runs at the end of the scope, after the hunks have been copied into the store.
            const auto letGo = qScopeGuard([&] { freeOffMainThread(m_gitPool, std::move(loaded)); });
            if (!m_workingCopyDiffLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            if (loaded.images) setImageDiff(DiffSource::workingCopy, origin, loaded.images);
            if (!loaded.hunks) return;
            const auto index = activeRepositoryIndex();
            // A reload of the working copy may have replaced the file list meanwhile; if the id is
            // gone, the hunks have no file to belong to and are dropped.
            if (!index || !elementWithID(std::as_const(m_repositories)[*index].workingCopyFiles, fileID)) return;
            mutateRepositories([&](QList<RepositoryItem>& repositories) {
                // The working copy keeps the diff of one file, beside the file list and tagged
                // with its id, whereas commits and stashes keep hunks in each FileChange. The
                // previous diff is released on the pool.
                freeOffMainThread(m_gitPool, std::exchange(repositories[*index].workingCopyFileDiff,
                                                           WorkingCopyFileDiff{.fileID = fileID,
                                                                               .hunks = *loaded.hunks,
                                                                               .isDiffCut = loaded.hunks->isCut}));
            });
        });
    return countedAsDiffRead(file->id, std::move(read));
}

// --- History ---

void WorkspaceStore::selectCommit(const QUuid& commitID) {
    setSelectedCommitID(commitID);
    // Files already loaded are preselected at once; the load below moves the selection to the new list.
    const auto commit = selectedCommit();
    // The id is compared as well, so that files of any commit other than the requested one are not
    // preselected.
    const bool hasLoadedFiles = commit && commit->id == commitID && !commit->changedFiles.isEmpty();
    setSelectedCommitFileID(hasLoadedFiles ? std::optional(commit->changedFiles.first().id) : std::nullopt);
    loadDetailsForSelectedCommit();
}

// Loads the selected commit's file list, then its line counts and the chosen file's diff. The
// continuation itself returns a future, which unwrap() flattens, so the caller's future also
// covers the follow-up loads.
QFuture<void> WorkspaceStore::loadDetailsForSelectedCommit() {
    const auto repository = activeRepository();
    const auto commit = selectedCommit();
    if (!repository || !commit) return QtFuture::makeReadyFuture();
    const LoadTicket ticket = m_commitDetailLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    return runInBackground(m_gitPool,
                           [actor, sha = commit->sha] {
                               return quietly([&] { return actor->loadCommitChangedFiles(sha); });
                           })
        .then(this,
              [this, ticket, commitID = commit->id](const std::optional<QList<FileChange>>& files) {
                  // A list that could not be read leaves the files and the selection as they were,
                  // and starts no follow-up loads.
                  if (!files || !m_commitDetailLoads.isCurrent(ticket, m_activeRepositoryID))
                      return QtFuture::makeReadyFuture();
                  // Another commit chosen meanwhile: this result is late, whichever load it came from.
                  const auto selected = selectedCommit();
                  if (!selected || selected->id != commitID) return QtFuture::makeReadyFuture();
                  // The chosen file is found again by its path: the reload gave the files new ids.
                  const auto chosen = fileAtChosenPath(*files, selected->changedFiles, m_selectedCommitFileID);
                  mutateCommit(commitID, [&](Commit& loaded) { loaded.changedFiles = *files; });
                  // Moves the selection from the old id to the new one. If src/a.cpp was selected
                  // under id X and the fresh list has it under id Y, the selection becomes Y.
                  // `chosen` must be found before this line, while m_selectedCommitFileID still
                  // holds X.
                  setSelectedCommitFileID(chosen ? std::optional(chosen->id) : std::nullopt);
                  // Started only after the new list is stored, because both follow-up loads look
                  // the commit up in the store, and the diff load needs the new file id to be
                  // there.
                  const QFuture<void> counts = loadCommitLineCounts(ticket, commitID);
                  if (!chosen) return counts;
                  return bothDone(counts, loadCommitFileDiff(commitID, chosen->id));
              })
        .unwrap();
}

// Uses the ticket of the load that brought the file list instead of beginning its own, so the
// counts lapse together with that list. If the counts cannot be read, the list simply stays
// without them.
QFuture<void> WorkspaceStore::loadCommitLineCounts(const LoadTicket& ticket, const QUuid& commitID) {
    const auto repository = activeRepository();
    const auto commit = findCommit(commitID);
    if (!repository || !commit) return QtFuture::makeReadyFuture();
    return runInBackground(m_gitPool,
                           [actor = actorFor(*repository), sha = commit->sha] {
                               return quietly([&] { return actor->loadCommitLineCounts(sha); });
                           })
        .then(this, [this, ticket, commitID](const std::optional<QHash<QString, NumstatCounts>>& counts) {
            // Only for the list of files that this load brought: a newer load lists them anew.
            if (!counts || !m_commitDetailLoads.isCurrent(ticket, m_activeRepositoryID) || !findCommit(commitID)) return;
            mutateCommit(commitID, [&](Commit& loaded) { GitParsers::takeLineCounts(loaded.changedFiles, *counts); });
        });
}

void WorkspaceStore::selectCommitFile(const QUuid& fileID) {
    setSelectedCommitFileID(fileID);
    // The future is not kept: the load goes on without it and its continuation updates the store.
    if (const auto commit = selectedCommit()) loadCommitFileDiff(commit->id, fileID);
}

// Reads one file of a commit, addressed by ids that must still be in the store; an unknown commit
// or file gives a finished future. `reloadHunks` forces a fresh read, which is needed when hunks
// already stored were read with other context or whitespace settings.
QFuture<void> WorkspaceStore::loadCommitFileDiff(const QUuid& commitID, const QUuid& fileID, bool reloadHunks) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    const auto commit = findCommit(commitID);
    if (!commit) return QtFuture::makeReadyFuture();
    const auto file = elementWithID(commit->changedFiles, fileID);
    if (!file) return QtFuture::makeReadyFuture();
    const bool isImage = file->supportsVisualImageDiff();
    const auto origin = diffPreviewOrigin(DiffSource::commit, file->path);
    if (!isImage) setImageDiff(DiffSource::commit, std::nullopt, std::nullopt);
    // A commit never changes, so its file's hunks are loaded once per list of changed files.
    const bool needsHunks = !file->isBinaryImage && (reloadHunks || file->hunks.isEmpty());
    // A text file with hunks in store ends here without a git read. An image with text, such as an
    // SVG, goes on even then, but reads only its two sides. A file whose stored hunks are empty is
    // read again on every call.
    if (!isImage && !needsHunks) return QtFuture::makeReadyFuture();
    const LoadTicket ticket = m_commitFileDiffLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    QFuture<void> read = runInBackground(m_gitPool,
                           [actor, sha = commit->sha, path = file->path, isImage, needsHunks,
                            contextLines = m_diffContextLines, ignoreWhitespace = m_ignoreWhitespace] {
                               LoadedFileDiff loaded;
                               if (isImage) loaded.images = actor->loadCommitBinaryImageDiff(sha, path);
                               if (needsHunks) {
                                   loaded.hunks =
                                       quietly([&] { return actor->loadCommitFileDiff(sha, path, contextLines, ignoreWhitespace); });
                               }
                               return std::make_shared<LoadedFileDiff>(std::move(loaded));
                           })
        .then(this, [this, ticket, origin, commitID, fileID](const LoadedFileDiffHandle& read) {
            LoadedFileDiff& loaded = *read;
            const auto letGo = qScopeGuard([&] { freeOffMainThread(m_gitPool, std::move(loaded)); });
            if (!m_commitFileDiffLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            if (loaded.images) setImageDiff(DiffSource::commit, origin, loaded.images);
            if (!loaded.hunks) return;
            // Looked up afresh, as the commit may have left the lists, or its files may have been
            // listed anew with other ids, during the read.
            const auto commit = findCommit(commitID);
            if (!commit || !elementWithID(commit->changedFiles, fileID)) return;
            mutateCommit(commitID, [&](Commit& loadedFor) {
                // The hunks are copied and not moved, since this callback can run for more than
                // one list; the guard above lets go of the loaded ones afterwards.
                showHunks(m_gitPool, editableElementWithID(loadedFor.changedFiles, fileID), *loaded.hunks);
            });
        });
    return countedAsDiffRead(fileID, std::move(read));
}

// --- Stashes ---

void WorkspaceStore::selectStash(const QUuid& stashID) {
    setSelectedStashID(stashID);
    // No file is preselected here, even when the stash's files are already loaded; the
    // continuation of the load sets the selection.
    setSelectedStashFileID(std::nullopt);
    loadDetailsForSelectedStash();
}

// Follows the same two stages as loadDetailsForSelectedCommit, with its own tickets, so commit and
// stash loads do not outdate each other.
QFuture<void> WorkspaceStore::loadDetailsForSelectedStash() {
    const auto repository = activeRepository();
    const auto stash = selectedStash();
    if (!repository || !stash) return QtFuture::makeReadyFuture();
    const LoadTicket ticket = m_stashDetailLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    // Git addresses a stash by its position, the store by its id. The position goes to the job,
    // and the id finds the entry again when the result is back.
    return runInBackground(m_gitPool,
                           [actor, index = stash->index] {
                               return quietly([&] { return actor->loadStashFiles(index); });
                           })
        .then(this,
              [this, ticket, stashID = stash->id](const std::optional<QList<FileChange>>& files) {
                  if (!files || !m_stashDetailLoads.isCurrent(ticket, m_activeRepositoryID))
                      return QtFuture::makeReadyFuture();
                  // Another stash chosen meanwhile: this result is late, whichever load it came from.
                  const auto selected = selectedStash();
                  if (!selected || selected->id != stashID) return QtFuture::makeReadyFuture();
                  // The chosen file is found again by its path: the reload gave the files new ids.
                  const auto chosen = fileAtChosenPath(*files, selected->files, m_selectedStashFileID);
                  // Dereferenced without a check, and the stash below is edited without one: both
                  // rely on selectedStash() having just returned this stash from the active
                  // repository.
                  const auto index = *activeRepositoryIndex();
                  mutateRepositories([&](QList<RepositoryItem>& repositories) {
                      editableElementWithID(repositories[index].stashes, stashID).files = *files;
                  });
                  setSelectedStashFileID(chosen ? std::optional(chosen->id) : std::nullopt);
                  const QFuture<void> counts = loadStashLineCounts(ticket, stashID);
                  if (!chosen) return counts;
                  return bothDone(counts, loadDiffForStashFile(stashID, chosen->id));
              })
        .unwrap();
}

// Shares the ticket of the stash's file list, as loadCommitLineCounts does for commits.
QFuture<void> WorkspaceStore::loadStashLineCounts(const LoadTicket& ticket, const QUuid& stashID) {
    const auto repository = activeRepository();
    // Without a repository the stash is empty too, so the single test below covers both and
    // `*repository` can be used in the capture.
    const auto stash = repository ? elementWithID(repository->stashes, stashID) : std::nullopt;
    if (!stash) return QtFuture::makeReadyFuture();
    return runInBackground(m_gitPool,
                           [actor = actorFor(*repository), index = stash->index] {
                               return quietly([&] { return actor->loadStashLineCounts(index); });
                           })
        .then(this, [this, ticket, stashID](const std::optional<QHash<QString, NumstatCounts>>& counts) {
            // Only for the list of files that this load brought: a newer load lists them anew.
            if (!counts || !m_stashDetailLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            const auto index = activeRepositoryIndex();
            // The stash may have been dropped or reloaded under another id during the read; the
            // counts are then discarded.
            if (!index || !elementWithID(std::as_const(m_repositories)[*index].stashes, stashID)) return;
            mutateRepositories([&](QList<RepositoryItem>& repositories) {
                GitParsers::takeLineCounts(editableElementWithID(repositories[*index].stashes, stashID).files, *counts);
            });
        });
}

void WorkspaceStore::selectStashFile(const QUuid& fileID) {
    setSelectedStashFileID(fileID);
    if (const auto stash = selectedStash()) loadDiffForStashFile(stash->id, fileID);
}

// Reads one file of a stash. Unlike loadCommitFileDiff it does not look for hunks already stored,
// so each call reads the file again with the current settings.
QFuture<void> WorkspaceStore::loadDiffForStashFile(const QUuid& stashID, const QUuid& fileID) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    const auto stash = elementWithID(repository->stashes, stashID);
    if (!stash) return QtFuture::makeReadyFuture();
    const auto file = elementWithID(stash->files, fileID);
    if (!file) return QtFuture::makeReadyFuture();
    const bool isImage = file->supportsVisualImageDiff();
    const auto origin = diffPreviewOrigin(DiffSource::stash, file->path);
    if (!isImage) setImageDiff(DiffSource::stash, std::nullopt, std::nullopt);
    const LoadTicket ticket = m_stashFileDiffLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    QFuture<void> read = runInBackground(m_gitPool,
                           [actor, stashIndex = stash->index, path = file->path, isImage,
                            isBinaryImage = file->isBinaryImage, contextLines = m_diffContextLines,
                            ignoreWhitespace = m_ignoreWhitespace] {
                               LoadedFileDiff loaded;
                               if (isImage) loaded.images = actor->loadStashBinaryImageDiff(stashIndex, path);
                               if (!isBinaryImage) {
                                   loaded.hunks = quietly(
                                       [&] { return actor->loadStashFileDiff(stashIndex, path, contextLines, ignoreWhitespace); });
                               }
                               return std::make_shared<LoadedFileDiff>(std::move(loaded));
                           })
        .then(this, [this, ticket, origin, stashID, fileID](const LoadedFileDiffHandle& read) {
            LoadedFileDiff& loaded = *read;
            const auto letGo = qScopeGuard([&] { freeOffMainThread(m_gitPool, std::move(loaded)); });
            if (!m_stashFileDiffLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            if (loaded.images) setImageDiff(DiffSource::stash, origin, loaded.images);
            if (!loaded.hunks) return;
            const auto index = activeRepositoryIndex();
            if (!index) return;
            const auto stash = elementWithID(std::as_const(m_repositories)[*index].stashes, stashID);
            // Both levels are checked before the mutation, since the editable lookups below need
            // the stash and the file to be there.
            if (!stash || !elementWithID(stash->files, fileID)) return;
            mutateRepositories([&](QList<RepositoryItem>& repositories) {
                StashEntry& loadedFor = editableElementWithID(repositories[*index].stashes, stashID);
                showHunks(m_gitPool, editableElementWithID(loadedFor.files, fileID), *loaded.hunks);
            });
        });
    // Only a read that was really started is counted; the early returns above hand back finished
    // futures uncounted.
    return countedAsDiffRead(fileID, std::move(read));
}
