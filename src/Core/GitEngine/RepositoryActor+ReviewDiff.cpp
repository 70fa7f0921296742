#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/UnifiedDiffArguments.h"

namespace {

constexpr int reviewContextLines = 3;

} // namespace

QString RepositoryActor::loadWorkingCopyDiffForReview() const {
    // Both start at once, so the wait is that of the slower one; the unstaged diff is only read when
    // nothing is staged. The offline review finds each file by its "+++ b/" header.
    const QStringList options = unifiedDiffOptions(reviewContextLines) + pinnedPathPrefixes();
    QFuture<PooledRun> stagedRun = gitInPool(QStringList{"diff", "--cached"} + options);
    QFuture<PooledRun> unstagedRun = gitInPool(QStringList{"diff"} + options);
    const PooledRun staged = stagedRun.result();
    const PooledRun unstaged = unstagedRun.result();
    const QString stagedText = staged.take().stdout.trimmed();
    if (!stagedText.isEmpty()) return stagedText;
    return unstaged.take().stdout.trimmed();
}
