#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/MergeBase.h"
#include "Core/Models/ReviewStackModels.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"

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

void WorkspaceStore::loadRichDiffTexts(const FileChange& file, DiffSource source) {
    const auto repository = activeRepository();
    if (!repository || RichDiffKind::detect(file.fileName()).kind() == RichDiffKind::Kind::none) return;
    const QString sourceName = richDiffSource(source);
    if (sourceName.isEmpty()) return;
    const LoadTicket ticket = m_richDiffLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    std::function<RepositoryActor::BeforeAndAfterText()> load;
    switch (source) {
    case DiffSource::comparison:
        // The commits the comparison read its files between, not its refs read again (a ref may have moved
        // since); in three-dot mode the files changed since the merge base, so that is the old side.
        load = [actor, base = m_compareResult->baseCommitSHA, compare = m_compareResult->compareCommitSHA,
                useThreeDot = m_compareResult->useThreeDot, path = file.path] {
            const std::optional<QString> old =
                useThreeDot ? mergeBase(actor->cli(), actor->repositoryURL(), base, compare) : base;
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
        .then(this, [this, ticket, sourceName, path = file.path](const RepositoryActor::BeforeAndAfterText& texts) {
            if (!m_richDiffLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            setActiveRichDiffBeforeText(texts.before);
            setActiveRichDiffAfterText(texts.after);
            setActiveRichDiffSource(sourceName);
            setActiveRichDiffPath(path);
        });
}

QFuture<void> WorkspaceStore::countedAsDiffRead(const QUuid& fileID, QFuture<void> load) {
    mutateDiffReadsUnderWay([&](DiffReadCounts& reads) { ++reads[fileID]; });
    const auto ended = [this, fileID] {
        mutateDiffReadsUnderWay([&](DiffReadCounts& reads) {
            if (--reads[fileID] <= 0) reads.remove(fileID);
        });
    };
    return load.then(this, ended).onFailed(this, ended);
}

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
        if (const auto commit = selectedCommit(); commit && m_selectedCommitFileID)
            loadCommitFileDiff(commit->id, *m_selectedCommitFileID, /*reloadHunks*/ true);
        break;
    case DiffSource::comparison:
        if (m_compareResult && m_selectedCompareFileID) {
            if (const auto file = elementWithID(m_compareResult->changedFiles, *m_selectedCompareFileID))
                loadCompareDiff(*file);
        }
        break;
    }
}
