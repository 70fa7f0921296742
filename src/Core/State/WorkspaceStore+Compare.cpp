#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/MergeBase.h"
#include "Core/Models/BranchRef.h"
#include "Core/State/BackgroundWork.h"

#include <QScopeGuard>

#include <memory>
#include <utility>

namespace {

// The usual trunk names, in the order the repository lists its branches: with "develop" listed before
// "main", work is compared against "develop".
bool isTrunkName(const QString& name) {
    return name == u"main" || name == u"master" || name == u"develop";
}

// Shows `hunks` as the comparison's chosen file's; the hunks shown before can be tens of thousands of
// lines, and are let go on `pool`.
void showCompareHunks(WorkspaceStore& store, QThreadPool& pool, const QList<DiffHunk>& hunks) {
    QList<DiffHunk> shownBefore = store.selectedCompareFileHunks();
    store.setSelectedCompareFileHunks(hunks);
    freeOffMainThread(pool, std::move(shownBefore));
}

}  // namespace

void WorkspaceStore::openCompareSheet(const std::optional<QString>& baseRef, const std::optional<QString>& compareRef) {
    const auto repository = activeRepository();
    if (!repository) return;
    // Branches are named as git must read them: a tag, refs/stash or ORIG_HEAD of the same name would win
    // over the bare name.
    QStringList localBranches;
    std::optional<QString> trunk;
    for (const Branch& branch : repository->branches) {
        if (branch.isRemote) continue;
        localBranches.append(branch.revision());
        if (!trunk && isTrunkName(branch.name)) trunk = localBranches.last();
    }
    const QString current = checkoutRef(repository->currentBranch, repository->branches);

    const QString base = baseRef.value_or(trunk.value_or(current));
    QString compare = current;
    if (compareRef) {
        compare = *compareRef;
    } else if (current == base) {
        for (const QString& name : localBranches) {
            if (name != base) {
                compare = name;
                break;
            }
        }
    }

    setCompareBaseRef(base);
    setCompareTargetRef(compare);
    setCompareResult(std::nullopt);
    setSelectedCompareFileID(std::nullopt);
    showCompareHunks(*this, m_gitPool, {});
    setIsCompareSheetPresented(true);
    runComparison();
}

void WorkspaceStore::runComparison() {
    const QString base = m_compareBaseRef.trimmed();
    const QString compare = m_compareTargetRef.trimmed();
    if (base.isEmpty() || compare.isEmpty()) return;
    const auto repository = activeRepository();
    if (!repository) return;
    const bool useThreeDot = m_compareUseThreeDot;
    const LoadTicket ticket = m_comparisonLoads.begin(repository->id);
    setIsLoadingComparison(true);
    // Only the latest comparison lowers the flag: an earlier one ending meanwhile must not clear the
    // spinner of the one still running.
    const auto finish = [this, ticket] {
        if (m_comparisonLoads.isLatest(ticket)) setIsLoadingComparison(false);
    };
    runInBackground(m_gitPool, [actor = actorFor(*repository), base, compare, useThreeDot] {
        return actor->compareRefs(base, compare, useThreeDot);
    })
        .then(this,
              [this, ticket, finish](const RefComparisonResult& result) {
                  if (!m_comparisonLoads.isCurrent(ticket, m_activeRepositoryID)) return finish();
                  setCompareResult(result);
                  QFuture<void> counts = loadComparisonLineCounts(ticket, result);
                  if (result.changedFiles.isEmpty()) {
                      setSelectedCompareFileID(std::nullopt);
                      showCompareHunks(*this, m_gitPool, {});
                      counts.then(this, finish);
                      return;
                  }
                  bothDone(std::move(counts), loadCompareDiff(result.changedFiles.first())).then(this, finish);
              })
        .onFailed(this,
                  [this, ticket, finish](const GitCLIError& error) {
                      if (m_comparisonLoads.isCurrent(ticket, m_activeRepositoryID))
                          showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), true);
                      finish();
                  })
        .onFailed(this, finish);
}

QFuture<void> WorkspaceStore::loadComparisonLineCounts(const LoadTicket& ticket, const RefComparisonResult& comparison) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    return runInBackground(m_gitPool,
                           [actor = actorFor(*repository), base = comparison.baseCommitSHA,
                            compare = comparison.compareCommitSHA, useThreeDot = comparison.useThreeDot] {
                               return actor->loadComparisonLineCounts(base, compare, useThreeDot);
                           })
        .then(this,
              [this, ticket](const QHash<QString, NumstatCounts>& counts) {
                  // Only for the comparison that this load listed: a newer one lists its files anew.
                  if (!m_comparisonLoads.isCurrent(ticket, m_activeRepositoryID) || !m_compareResult) return;
                  RefComparisonResult counted = *m_compareResult;
                  GitParsers::takeLineCounts(counted.changedFiles, counts);
                  setCompareResult(std::move(counted));
              })
        .onFailed(this, [] {});
}

QFuture<void> WorkspaceStore::loadCompareDiff(const FileChange& file) {
    const auto repository = activeRepository();
    if (!repository || !m_compareResult) return QtFuture::makeReadyFuture();
    // Another file never shows the previous one's lines while its own are read: without hunks and with its
    // read counted, it says it is loading.
    if (m_selectedCompareFileID != file.id) showCompareHunks(*this, m_gitPool, {});
    setSelectedCompareFileID(file.id);
    const LoadTicket ticket = m_compareHunkLoads.begin(repository->id);
    const RefComparisonResult& result = *m_compareResult;
    // An image or drawing is shown as the two compared commits hold it, never as the working copy does.
    const bool isImage = file.supportsVisualImageDiff();
    const auto origin = diffPreviewOrigin(DiffSource::comparison, file.path);
    if (!isImage) setImageDiff(DiffSource::comparison, std::nullopt, std::nullopt);
    struct Loaded {
        QList<DiffHunk> hunks;
        std::optional<BinaryImagePair> images;
    };
    QFuture<void> read = runInBackground(m_gitPool,
                           [actor = actorFor(*repository), base = result.baseCommitSHA,
                            compare = result.compareCommitSHA, useThreeDot = result.useThreeDot, path = file.path,
                            oldPath = file.oldPath, context = m_diffContextLines, ignoreWhitespace = m_ignoreWhitespace,
                            isImage] {
                               Loaded loaded;
                               if (isImage) {
                                   const auto old = comparisonOldSide(actor->cli(), actor->repositoryURL(), base,
                                                                      compare, useThreeDot);
                                   loaded.images = actor->loadCompareBinaryImageDiff(old.value_or(QString()), compare,
                                                                                     path);
                               }
                               loaded.hunks = actor->loadCompareFileDiff(base, compare, useThreeDot, path, oldPath,
                                                                         context, ignoreWhitespace);
                               // Held by pointer, so that the hunks, shown or dropped, are let go off the
                               // main thread rather than when the future ends.
                               return std::make_shared<Loaded>(std::move(loaded));
                           })
        .then(this,
              [this, ticket, origin](const std::shared_ptr<Loaded>& read) {
                  const auto letGo = qScopeGuard([&] { freeOffMainThread(m_gitPool, std::move(*read)); });
                  if (!m_compareHunkLoads.isCurrent(ticket, m_activeRepositoryID)) return;
                  if (read->images) setImageDiff(DiffSource::comparison, origin, read->images);
                  showCompareHunks(*this, m_gitPool, read->hunks);
              })
        .onFailed(this, [this, ticket] {
            if (m_compareHunkLoads.isCurrent(ticket, m_activeRepositoryID)) showCompareHunks(*this, m_gitPool, {});
        });
    return countedAsDiffRead(file.id, std::move(read));
}

QStringList WorkspaceStore::availableCompareRefs() const {
    const auto repository = activeRepository();
    if (!repository) return {};
    QStringList local;
    QStringList remote;
    for (const Branch& branch : repository->branches) (branch.isRemote ? remote : local).append(branch.revision());
    QStringList tags;
    for (const TagItem& tag : repository->tags) tags.append(fullTagRef(tag.name));
    return local + remote + tags;
}
