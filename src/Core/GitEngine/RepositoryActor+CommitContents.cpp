#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/AdditionHunk.h"
#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitOutputText.h"
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/GitRawReads.h"
#include "Core/GitEngine/GitRunPool.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"
#include "Core/Models/RefModels.h"

#include <QDir>

namespace {

QString stashReference(int index) { return StashEntry{.index = index}.refName(); }

// Name-status and numstat of one comparison, read into its changed files.
QList<FileChange> changedFiles(const std::optional<GitCLIResult>& nameStatus,
                               const std::optional<GitCLIResult>& numstat) {
    return GitParsers::parseCommitChangedFiles(nameStatus ? nameStatus->stdout : QString(),
                                               numstat ? numstat->stdout : QString());
}

// Starts a read whose failure to start git counts as no output (nothing), and whose exit status is kept.
QFuture<std::optional<GitCLIResult>> startRead(const GitCLIExecutor& cli, const QString& folder,
                                               QStringList arguments) {
    return GitRunPool::start([&cli, folder, arguments = std::move(arguments)]() -> std::optional<GitCLIResult> {
        try {
            return cli.run(arguments, folder, {.allowNonZeroExit = true});
        } catch (const GitCLIError&) {
            return std::nullopt;
        }
    });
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

}  // namespace

QList<FileChange> RepositoryActor::loadCommitChangedFiles(const QString& sha) const {
    const QStringList listing = QStringList{"diff-tree", "--no-commit-id", "-r", "--root", "-z"} + asChangedByCommit;
    const QStringList commit{"--end-of-options", sha};
    auto nameStatus = startRead(m_cli, m_repositoryURL, listing + QStringList{"--name-status"} + commit);
    auto numstat = startRead(m_cli, m_repositoryURL, listing + QStringList{"--numstat"} + commit);
    return changedFiles(nameStatus.result(), numstat.result());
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
    const auto load = [this, stash = stashReference(index)](const QStringList& options) {
        const QStringList show = QStringList{"stash", "show", "-M"} + options;
        auto nameStatus = startRead(m_cli, m_repositoryURL, show + QStringList{"--name-status", "-z", stash});
        auto numstat = startRead(m_cli, m_repositoryURL, show + QStringList{"--numstat", "-z", stash});
        return std::pair{nameStatus.result(), numstat.result()};
    };
    // The untracked part is listed where git knows the option and the stash has one; otherwise the tracked
    // changes alone.
    const auto [nameStatus, numstat] = load({"--include-untracked"});
    if (nameStatus && nameStatus->exitCode == 0) return changedFiles(nameStatus, numstat);
    const auto [trackedNameStatus, trackedNumstat] = load({});
    return changedFiles(trackedNameStatus, trackedNumstat);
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
