#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/MergeBase.h"
#include "Core/Models/ReviewStackModels.h"
#include "Core/State/BackgroundWork.h"


namespace {

const QString workingCopySource = QStringLiteral("workingCopy");

}  // namespace

QString WorkspaceStore::richDiffSource(bool allowsStagingActions) const {
    if (m_isCompareSheetPresented && m_compareResult)
        return QStringLiteral("compare:%1..%2").arg(m_compareResult->baseRef, m_compareResult->compareRef);
    const bool onWorkingCopy = m_sidebarSelection.kind() == RepoSidebarDestination::Kind::workingCopy;
    if (allowsStagingActions || onWorkingCopy) return workingCopySource;
    if (m_sidebarSelection.kind() == RepoSidebarDestination::Kind::stashes) {
        if (const auto stash = selectedStash()) return QStringLiteral("stash:") + stash->sha;
    }
    if (const auto commit = selectedCommit()) return QStringLiteral("commit:") + commit->sha;
    return workingCopySource;
}

void WorkspaceStore::loadRichDiffTexts(const FileChange& file, bool allowsStagingActions) {
    const auto repository = activeRepository();
    if (!repository || RichDiffKind::detect(file.fileName()).kind() == RichDiffKind::Kind::none) return;
    const QString source = richDiffSource(allowsStagingActions);
    const LoadTicket ticket = m_richDiffLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    std::function<RepositoryActor::BeforeAndAfterText()> load;
    if (source.startsWith(u"compare:")) {
        // The commits the comparison read its files between, not its refs read again (a ref may have moved
        // since); in three-dot mode the files changed since the merge base, so that is the old side.
        load = [actor, base = m_compareResult->baseCommitSHA, compare = m_compareResult->compareCommitSHA,
                useThreeDot = m_compareResult->useThreeDot, path = file.path] {
            const std::optional<QString> old =
                useThreeDot ? mergeBase(actor->cli(), actor->repositoryURL(), base, compare) : base;
            return actor->loadCompareBeforeAndAfterText(old.value_or(QString()), compare, path);
        };
    } else if (source.startsWith(u"stash:")) {
        load = [actor, index = selectedStash()->index, path = file.path] {
            return actor->loadStashBeforeAndAfterText(index, path);
        };
    } else if (source.startsWith(u"commit:")) {
        load = [actor, sha = selectedCommit()->sha, path = file.path] {
            return actor->loadCommitBeforeAndAfterText(sha, path);
        };
    } else {
        load = [actor, path = file.path] { return actor->loadBeforeAndAfterText(path); };
    }
    runInBackground(m_gitPool, std::move(load))
        .then(this, [this, ticket, source, path = file.path](const RepositoryActor::BeforeAndAfterText& texts) {
            if (!m_richDiffLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            setActiveRichDiffBeforeText(texts.before);
            setActiveRichDiffAfterText(texts.after);
            setActiveRichDiffSource(source);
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

void WorkspaceStore::reloadShownFileDiff(bool allowsStagingActions) {
    if (allowsStagingActions || m_sidebarSelection.kind() == RepoSidebarDestination::Kind::workingCopy) {
        loadDiffForSelectedWorkingCopyFile();
    } else if (m_sidebarSelection.kind() == RepoSidebarDestination::Kind::stashes) {
        if (const auto stash = selectedStash(); stash && m_selectedStashFileID)
            loadDiffForStashFile(stash->id, *m_selectedStashFileID);
    } else if (const auto commit = selectedCommit(); commit && m_selectedCommitFileID) {
        loadCommitFileDiff(commit->id, *m_selectedCommitFileID, /*reloadHunks*/ true);
    }
}
