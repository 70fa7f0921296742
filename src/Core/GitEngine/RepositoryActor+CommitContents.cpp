#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/AdditionHunk.h"
#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/GitRawReads.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"
#include "Core/Models/RefModels.h"

#include <QDir>

namespace {

QString stashReference(int index) { return StashEntry{.index = index}.refName(); }

// The name-status listing of one comparison, read into its changed files (their line counts 0).
QList<FileChange> changedFiles(const std::optional<GitCLIResult>& nameStatus) {
    return GitParsers::parseCommitChangedFiles(nameStatus ? nameStatus->stdout : QString(), QString());
}

// A read whose failure to start git counts as no output (nothing), and whose exit status is kept.
std::optional<GitCLIResult> readAllowingFailure(const GitCLIExecutor& cli, const QString& folder,
                                                const QStringList& arguments) {
    try {
        return cli.run(arguments, folder, {.allowNonZeroExit = true});
    } catch (const GitCLIError&) {
        return std::nullopt;
    }
}

// One side of an image, read only when it is within the preview bound.
QFuture<GitCLIExecutor::BoundedRawData> startImageSideRead(const GitCLIExecutor& cli, const QString& folder,
                                                           QString object) {
    return startBlobRead(cli, folder, std::move(object), BinaryImagePair::maxBytes);
}

BinaryImagePair imagePair(const GitCLIExecutor::BoundedRawData& before, const GitCLIExecutor::BoundedRawData& after) {
    return {before.bytes, after.bytes, before.isTooLarge || after.isTooLarge};
}

// The image at `relativePath` in `revision` and in `afterRevision`, read side by side; an empty revision is
// an absent side.
BinaryImagePair imagesBetween(const GitCLIExecutor& cli, const QString& folder, const QString& beforeRevision,
                              const QString& afterRevision, const QString& relativePath) {
    const auto start = [&](const QString& revision) {
        if (revision.isEmpty()) return QtFuture::makeReadyFuture(GitCLIExecutor::BoundedRawData{});
        return startImageSideRead(cli, folder, revision + ":" + relativePath);
    };
    auto before = start(beforeRevision);
    auto after = start(afterRevision);
    return imagePair(before.result(), after.result());
}

// What a commit or stash changed, as its history shows it: a merge against its first parent (without that
// option git lists nothing for a merge, and a stash is a merge of its base and its index), a moved file as
// one rename, whatever diff.renames says.
const QStringList asChangedByCommit{"--diff-merges=first-parent", "-M"};

// What a commit's listing and its counts share: every file of the commit.
const QStringList commitListing = QStringList{"diff-tree", "--no-commit-id", "-r", "--root", "-z"} + asChangedByCommit;

// `git stash show` with `option` of the stash: with its untracked part where git knows the option and the
// stash has one, otherwise of the tracked changes alone. Nothing when git could not start.
std::optional<GitCLIResult> stashShow(const GitCLIExecutor& cli, const QString& folder, int index,
                                      const QString& option) {
    const QString stash = stashReference(index);
    const QStringList show{"stash", "show", "-M", option, "-z"};
    const auto withUntracked = readAllowingFailure(cli, folder, show + QStringList{"--include-untracked", stash});
    if (withUntracked && withUntracked->exitCode == 0) return withUntracked;
    return readAllowingFailure(cli, folder, show + QStringList{stash});
}

QHash<QString, NumstatCounts> lineCounts(const std::optional<GitCLIResult>& numstat) {
    return GitParsers::parseNumstat(numstat ? numstat->stdout : QString());
}

}  // namespace

QList<FileChange> RepositoryActor::loadCommitChangedFiles(const QString& sha) const {
    return changedFiles(
        readAllowingFailure(m_cli, m_repositoryURL, commitListing + QStringList{"--name-status", "--end-of-options", sha}));
}

QHash<QString, NumstatCounts> RepositoryActor::loadCommitLineCounts(const QString& sha) const {
    return lineCounts(
        readAllowingFailure(m_cli, m_repositoryURL, commitListing + QStringList{"--numstat", "--end-of-options", sha}));
}

DiffHunkList RepositoryActor::loadCommitFileDiff(const QString& sha, const QString& filePath, int contextLines,
                                                    bool ignoreWhitespace) const {
    // "--follow" pairs a renamed file with its old path, which the one pathspec would leave out.
    const GitCLIResult show = git(QStringList{"show", "--format="} + unifiedDiffOptions(contextLines, ignoreWhitespace) +
                                      asChangedByCommit +
                                      QStringList{"--follow", "--end-of-options", sha, "--", literalPathspec(filePath)},
                                  BoundedDiffRead::options());
    return BoundedDiffRead::hunksOf(show, true);
}

QList<FileChange> RepositoryActor::loadStashFiles(int index) const {
    return changedFiles(stashShow(m_cli, m_repositoryURL, index, QStringLiteral("--name-status")));
}

QHash<QString, NumstatCounts> RepositoryActor::loadStashLineCounts(int index) const {
    return lineCounts(stashShow(m_cli, m_repositoryURL, index, QStringLiteral("--numstat")));
}

DiffHunkList RepositoryActor::loadStashFileDiff(int index, const QString& filePath, int contextLines,
                                                   bool ignoreWhitespace) const {
    const QString stash = stashReference(index);
    // The stash against its base, as `git diff <stash>^1 <stash>` would show it, with a renamed file paired
    // with its old path.
    const GitCLIResult diff = git(QStringList{"show", "--format="} + unifiedDiffOptions(contextLines, ignoreWhitespace) +
                                      asChangedByCommit + QStringList{"--follow", stash, "--", literalPathspec(filePath)},
                                  BoundedDiffRead::options());
    DiffHunkList hunks = BoundedDiffRead::hunksOf(diff, false);
    if (!hunks.isEmpty() || hunks.isCut) return hunks;

    // A file of the stash's untracked part has no old side to compare with: shown whole, as added, when it
    // is small enough to be shown at all.
    const GitCLIExecutor::BoundedRawData untracked =
        readBlobWithin(m_cli, m_repositoryURL, stash + "^3:" + filePath, additionPreviewMaxBytes);
    if (!untracked.bytes || untracked.bytes->isEmpty()) return {};
    const QString text = GitOutputText::decoded(*untracked.bytes);
    return {additionOnlyHunks(text, QString())};
}

BinaryImagePair RepositoryActor::loadStashBinaryImageDiff(int index, const QString& relativePath) const {
    const QString stash = stashReference(index);
    auto before = startImageSideRead(m_cli, m_repositoryURL, stash + "^1:" + relativePath);
    auto after = startImageSideRead(m_cli, m_repositoryURL, stash + ":" + relativePath);
    const GitCLIExecutor::BoundedRawData beforeSide = before.result();
    GitCLIExecutor::BoundedRawData afterSide = after.result();
    if (!afterSide.bytes && !afterSide.isTooLarge)
        afterSide = readBlobWithin(m_cli, m_repositoryURL, stash + "^3:" + relativePath, BinaryImagePair::maxBytes);
    return imagePair(beforeSide, afterSide);
}

BinaryImagePair RepositoryActor::loadBinaryImageDiff(const QString& relativePath) const {
    auto before = startImageSideRead(m_cli, m_repositoryURL, "HEAD:" + relativePath);
    const RegularFileRead file =
        readBoundedRegularFile(QDir(m_repositoryURL).filePath(relativePath), BinaryImagePair::maxBytes);
    return imagePair(before.result(), {.bytes = file.bytes, .isTooLarge = file.isTooLarge});
}

BinaryImagePair RepositoryActor::loadCommitBinaryImageDiff(const QString& sha, const QString& relativePath) const {
    return imagesBetween(m_cli, m_repositoryURL, sha + u'^', sha, relativePath);
}

BinaryImagePair RepositoryActor::loadCompareBinaryImageDiff(const QString& beforeSHA, const QString& afterSHA,
                                                            const QString& relativePath) const {
    return imagesBetween(m_cli, m_repositoryURL, beforeSHA, afterSHA, relativePath);
}
