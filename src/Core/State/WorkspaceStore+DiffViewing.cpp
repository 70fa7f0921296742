/*
 * Keeps the before and after texts and images of the shown diffs, one entry per diff source, and
 * starts the reads that fill them. Each entry carries an origin made of repository, source name
 * and path. The lookups build the origin for what is selected now and return an entry only if it
 * matches, so a changed selection hides old content without anything being cleared. Reads run in
 * the background, while tickets turn away outdated answers and a count per file tracks the diff
 * reads under way.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/MergeBase.h"
#include "Core/Models/ReviewStackModels.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"

// Names the exact content a source shows, such as "commit:" and its sha, or "compare:a1...b2"
// against "compare:a1..b2" for the two modes. The working copy has one fixed name, so its edits do
// not change the origin. An empty name means that nothing is selected.
QString WorkspaceStore::richDiffSource(DiffSource source) const {
    switch (source) {
    case DiffSource::workingCopy:
        return QStringLiteral("workingCopy");
    case DiffSource::commit:
        if (const auto commit = selectedCommit()) return QStringLiteral("commit:") + commit->sha;
        return {};
    case DiffSource::stash:
        if (const auto stash = selectedStash()) return QStringLiteral("stash:") + stash->sha;
        return {};
    case DiffSource::comparison:
        // The commits it compared and how: the same refs compared again after one moved, or in the other
        // mode, are other texts.
        if (m_compareResult)
            return QStringLiteral("compare:%1%2%3")
                .arg(m_compareResult->baseCommitSHA, m_compareResult->useThreeDot ? QStringLiteral("...") : QStringLiteral(".."),
                     m_compareResult->compareCommitSHA);
        return {};
    }
    return {};
}

std::optional<DiffPreviewOrigin> WorkspaceStore::diffPreviewOrigin(DiffSource source, const QString& path) const {
    const QString sourceName = richDiffSource(source);
    if (!m_activeRepositoryID || sourceName.isEmpty()) return std::nullopt;
    return DiffPreviewOrigin{.repositoryID = *m_activeRepositoryID, .source = sourceName, .path = path};
}

std::optional<RichDiffTexts> WorkspaceStore::shownRichDiffTexts(DiffSource source, const QString& path) const {
    const auto texts = m_richDiffTexts.constFind(source);
    // With nothing selected the origin is nullopt, which never equals a stored one, so that case
    // also returns nothing.
    if (texts == m_richDiffTexts.cend() || diffPreviewOrigin(source, path) != texts->origin) return std::nullopt;
    return *texts;
}

std::optional<ImageDiffSides> WorkspaceStore::shownImageDiff(DiffSource source, const QString& path) const {
    const auto images = m_imageDiffs.constFind(source);
    if (images == m_imageDiffs.cend() || diffPreviewOrigin(source, path) != images->origin) return std::nullopt;
    return *images;
}

void WorkspaceStore::setImageDiff(DiffSource source, const std::optional<DiffPreviewOrigin>& origin,
                                  const std::optional<BinaryImagePair>& images) {
    if (!origin || !images) {
        // The map is mutated only when there is an entry to remove; the insertion below likewise
        // happens only when the sides differ.
        if (m_imageDiffs.contains(source)) mutateImageDiffs([&](ImageDiffsBySource& all) { all.remove(source); });
        return;
    }
    const ImageDiffSides sides{
        .origin = *origin, .before = images->before, .after = images->after, .isTooLarge = images->isTooLarge};
    if (m_imageDiffs.value(source) != sides) mutateImageDiffs([&](ImageDiffsBySource& all) { all.insert(source, sides); });
}

void WorkspaceStore::loadRichDiffTexts(const FileChange& file, DiffSource source) {
    const auto repository = activeRepository();
    if (!repository || RichDiffKind::detect(file.fileName()).kind() == RichDiffKind::Kind::none) return;
    const auto origin = diffPreviewOrigin(source, file.path);
    // This check also covers the switch below: an origin exists only if the source's commit, stash
    // or comparison does, so those can be dereferenced there without a further test.
    if (!origin) return;
    // Each source has its own requests: the working copy's reload never turns the comparison's away.
    const LoadTicket ticket = m_richDiffLoads[source].begin(repository->id);
    const auto actor = actorFor(*repository);
    // Each case copies what it needs here, so the background work reads nothing from the store.
    std::function<RepositoryActor::BeforeAndAfterText()> load;
    switch (source) {
    case DiffSource::comparison:
        // The commits the comparison read its files between, not its refs read again (a ref may have moved
        // since); in three-dot mode the files changed since the merge base, so that is the old side.
        load = [actor, base = m_compareResult->baseCommitSHA, compare = m_compareResult->compareCommitSHA,
                useThreeDot = m_compareResult->useThreeDot, path = file.path] {
            const std::optional<QString> old =
                comparisonOldSide(actor->cli(), actor->repositoryURL(), base, compare, useThreeDot);
            return actor->loadCompareBeforeAndAfterText(old.value_or(QString()), compare, path);
        };
        break;
    case DiffSource::stash:
        load = [actor, index = selectedStash()->index, path = file.path] {
            return actor->loadStashBeforeAndAfterText(index, path);
        };
        break;
    case DiffSource::commit:
        load = [actor, sha = selectedCommit()->sha, path = file.path] {
            return actor->loadCommitBeforeAndAfterText(sha, path);
        };
        break;
    case DiffSource::workingCopy:
        load = [actor, path = file.path] { return actor->loadBeforeAndAfterText(path); };
        break;
    }
    runInBackground(m_gitPool, std::move(load))
        .then(this, [this, ticket, source, origin = *origin](const RepositoryActor::BeforeAndAfterText& texts) {
            // The ticket rejects an older request for this source or one for another repository.
            // The origin is the one from when the request began: if commit b2 was selected while
            // a1's texts were read, they are stored under a1 and the lookup for b2 does not return
            // them.
            if (!m_richDiffLoads[source].isCurrent(ticket, m_activeRepositoryID)) return;
            const RichDiffTexts loaded{
                .origin = origin, .before = texts.before, .after = texts.after, .isTooLarge = texts.isTooLarge};
            if (m_richDiffTexts.value(source) != loaded)
                mutateRichDiffTexts([&](RichDiffTextsBySource& all) { all.insert(source, loaded); });
        });
}

QFuture<void> WorkspaceStore::countedAsDiffRead(const QUuid& fileID, QFuture<void> load) {
    // A count, not a flag, because reads of one file can overlap: two reads raise it to 2, the
    // first to end leaves 1, and the second removes the entry.
    mutateDiffReadsUnderWay([&](DiffReadCounts& reads) { ++reads[fileID]; });
    const auto ended = [this, fileID] {
        mutateDiffReadsUnderWay([&](DiffReadCounts& reads) {
            if (--reads[fileID] <= 0) reads.remove(fileID);
        });
    };
    // The count falls on success and on failure alike. The failure is consumed here, so whoever
    // waits on the returned future sees it finish normally.
    return load.then(this, ended).onFailed(this, ended);
}

// Reads the shown file's diff again for one source. Apart from the working copy, whose loader is
// called directly, a source without both a selected item and a selected file is left alone.
void WorkspaceStore::reloadShownFileDiff(DiffSource source) {
    switch (source) {
    case DiffSource::workingCopy:
        loadDiffForSelectedWorkingCopyFile();
        break;
    case DiffSource::stash:
        if (const auto stash = selectedStash(); stash && m_selectedStashFileID)
            loadDiffForStashFile(stash->id, *m_selectedStashFileID);
        break;
    case DiffSource::commit:
        // Asks for the hunks to be reloaded even though the same file stays selected.
        if (const auto commit = selectedCommit(); commit && m_selectedCommitFileID)
            loadCommitFileDiff(commit->id, *m_selectedCommitFileID, /*reloadHunks*/ true);
        break;
    case DiffSource::comparison:
        if (m_compareResult && m_selectedCompareFileID) {
            // Only the file's id is kept as the selection, so the file is looked up in the current
            // result; if it is not listed there, nothing is read.
            if (const auto file = elementWithID(m_compareResult->changedFiles, *m_selectedCompareFileID))
                loadCompareDiff(*file);
        }
        break;
    }
}
