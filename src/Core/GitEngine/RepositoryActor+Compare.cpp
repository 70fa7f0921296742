/*
 * Compares two refs, then reads the line counts and single-file diffs that belong to that
 * comparison. compareRefs pins both names to commit SHAs first and returns them with the commit
 * lists and changed files. The later reads take SHAs, so when given those they describe the same
 * two commits even after a branch has moved. They must also get the same two-dot or three-dot
 * choice, or their ranges will differ from the file list.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/GitParsers+Log.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"

namespace {

// Applies to each direction separately, so one comparison lists at most 240 commits.
constexpr int commitListLimit = 120;

QString twoDot(const QString& from, const QString& to) { return from + QStringLiteral("..") + to; }

// In a diff, three dots start from the merge base and show only what the compare side changed. Two
// dots set the tips against each other, so a line added only on the base shows up as removed.
QString comparisonRange(const QString& base, const QString& compare, bool useThreeDot) {
    return useThreeDot ? base + QStringLiteral("...") + compare : twoDot(base, compare);
}

// The changed-file reads of a comparison in git's machine form: NUL-separated, so any path survives, and
// with renames paired, so a moved file keeps its line counts under its new name.
const QStringList changedFileListing{"diff", "--no-color", "--no-ext-diff", "--no-textconv", "-M", "-z"};

}  // namespace

std::optional<QString> RepositoryActor::resolveCommit(const QString& ref) const {
    if (ref.isEmpty() || ref.startsWith(u'-')) return std::nullopt;
    // The "^{commit}" suffix follows an annotated tag to its commit and makes a ref to a tree or
    // blob fail, so a returned SHA names a commit.
    const GitCLIResult resolved = git({"rev-parse", "--verify", "--quiet", "--end-of-options", ref + "^{commit}"},
                                      {.allowNonZeroExit = true});
    const QString sha = resolved.stdout.trimmed();
    if (resolved.exitCode != 0 || sha.isEmpty()) return std::nullopt;
    return sha;
}

RefComparisonResult RepositoryActor::compareRefs(const QString& baseRef, const QString& compareRef,
                                                 bool useThreeDot) const {
    // An unknown ref would otherwise read as two refs with nothing between them.
    const auto resolved = [this](const QString& ref) {
        const auto sha = resolveCommit(ref);
        if (!sha) throw GitCLIError::invalidArgument(QStringLiteral("Unknown ref \u201C%1\u201D").arg(ref));
        return *sha;
    };
    const QString base = resolved(baseRef);
    const QString compare = resolved(compareRef);
    if (useThreeDot) {
        // A three-dot diff has no starting point when the histories are unrelated. Asking first
        // gives an error with the refs as the caller wrote them.
        const GitCLIResult mergeBase =
            git({"merge-base", "--end-of-options", base, compare}, {.allowNonZeroExit = true});
        if (mergeBase.exitCode != 0 || mergeBase.stdout.trimmed().isEmpty())
            throw GitCLIError::invalidArgument(
                QStringLiteral("%1 and %2 have no common ancestor: compare them with 2-Dot").arg(baseRef, compareRef));
    }

    const QStringList log = QStringList{"log", "-n", QString::number(commitListLimit)} + GitLogArguments::history();
    const QString range = comparisonRange(base, compare, useThreeDot);
    // Both refs name commits now, so git has no reason to fail these reads: a failure is reported.
    auto inCompare = gitInPool(log + QStringList{"--end-of-options", twoDot(base, compare), "--"});
    // The commit lists use two dots in both modes. With base at A-B-C and compare at A-B-D, this
    // one holds C and the one before it D.
    auto inBase = gitInPool(log + QStringList{"--end-of-options", twoDot(compare, base), "--"});
    auto nameStatus = gitInPool(changedFileListing + QStringList{"--name-status", "--end-of-options", range, "--"});

    RefComparisonResult result{.baseRef = baseRef, .compareRef = compareRef, .useThreeDot = useThreeDot};
    result.commitsInCompare = GitParsers::parseCommitLog(inCompare.result().take().stdout);
    result.commitsInBase = GitParsers::parseCommitLog(inBase.result().take().stdout);
    // Line counts are left out here; loadComparisonLineCounts reads them with the same listing
    // options.
    result.changedFiles = GitParsers::parseCommitChangedFiles(nameStatus.result().take().stdout, QString());
    result.baseCommitSHA = base;
    result.compareCommitSHA = compare;
    return result;
}

QHash<QString, NumstatCounts> RepositoryActor::loadComparisonLineCounts(const QString& baseSHA,
                                                                        const QString& compareSHA,
                                                                        bool useThreeDot) const {
    const QString range = comparisonRange(baseSHA, compareSHA, useThreeDot);
    // A non-zero exit does not throw here: whatever git printed is parsed, so a failed read can
    // leave counts missing.
    const GitCLIResult numstat = git(changedFileListing + QStringList{"--numstat", "--end-of-options", range, "--"},
                                     {.allowNonZeroExit = true});
    return GitParsers::parseNumstat(numstat.stdout);
}

DiffHunkList RepositoryActor::loadCompareFileDiff(const QString& baseSHA, const QString& compareSHA,
                                                     bool useThreeDot, const QString& relativePath,
                                                     const std::optional<QString>& oldPath, int contextLines,
                                                     bool ignoreWhitespace) const {
    QStringList paths{literalPathspec(relativePath)};
    // Git pairs a rename only when both paths are within the pathspec; with the new path alone,
    // the file would show as wholly added.
    if (oldPath && *oldPath != relativePath) paths.prepend(literalPathspec(*oldPath));
    const QStringList arguments = QStringList{"diff", "-M"} + unifiedDiffOptions(contextLines, ignoreWhitespace) +
                                  QStringList{"--end-of-options", comparisonRange(baseSHA, compareSHA, useThreeDot),
                                              "--"} +
                                  paths;
    return BoundedDiffRead::hunksOf(git(arguments, BoundedDiffRead::options()), false);
}
