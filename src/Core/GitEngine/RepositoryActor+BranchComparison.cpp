/*
 * Summarises what a head branch adds to a base branch: its commit lines, a diffstat and the
 * beginning of the patch. Both names are checked and turned into revisions before any range is
 * built from them. One log and two diffs then run in the pool, and the answer is put together from
 * their output.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/BranchRevision.h"
#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"
#include "Core/Models/GraphemeText.h"

namespace {

constexpr int commitLimit = 40;
constexpr qsizetype excerptCharacters = 12'000;
constexpr int excerptContextLines = 3;

bool isBlank(QStringView line) {
    for (const QChar c : line)
        if (c != u' ' && c != u'\t') return false;
    return true;
}

} // namespace

BranchComparison RepositoryActor::loadBranchComparison(const QString& baseBranch, const QString& headBranch) const {
    requireNotOption(baseBranch, QStringLiteral("base branch"));
    requireNotOption(headBranch, QStringLiteral("head branch"));
    // The commits are the head branch's own; the change is measured from where it left the base, so
    // commits that reached the base meanwhile do not count as the head's.
    const QString base = branchRevision(*this, baseBranch);
    const QString head = branchRevision(*this, headBranch);
    // With base at A-B-C and head at A-B-D, the two-dot log lists D, and the three-dot diff
    // compares B with D, so C appears in neither.
    const QString ownCommits = base + QStringLiteral("..") + head;
    const QString sinceMergeBase = base + QStringLiteral("...") + head;
    QFuture<PooledRun> logRun =
        gitInPool({"log", "--oneline", "--no-decorate", "--no-color", "--no-show-signature", "--encoding=UTF-8", "-n",
                   QString::number(commitLimit), "--end-of-options", ownCommits, "--"});
    const QStringList diffOptions = unifiedDiffOptions(excerptContextLines);
    QFuture<PooledRun> statRun =
        gitInPool(QStringList{"diff", "--stat"} + diffOptions + QStringList{"--end-of-options", sinceMergeBase, "--"});
    QFuture<PooledRun> patchRun =
        gitInPool(QStringList{"diff"} + diffOptions + QStringList{"--end-of-options", sinceMergeBase, "--"});
    // Waiting starts only after all three runs are queued, so they can overlap.
    const PooledRun log = logRun.result();
    const PooledRun stat = statRun.result();
    const PooledRun patch = patchRun.result();

    BranchComparison comparison;
    // Git ends its last line with a newline, so the split leaves an empty last piece, which counts
    // as blank and is dropped.
    for (const QStringView line : QStringView(log.take().stdout).split(u'\n'))
        if (!isBlank(line)) comparison.commits.append(line.toString());
    comparison.diffStat = stat.take().stdout;
    comparison.diffExcerpt = GraphemeText::leading(patch.take().stdout, excerptCharacters);
    return comparison;
}
