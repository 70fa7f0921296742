#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/AdditionHunk.h"
#include "Core/GitEngine/GitParsers+Diff.h"
#include "Core/GitEngine/GitParsers+Status.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/GitRawReads.h"
#include "Core/GitEngine/GitRunPool.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/GitEngine/TextLines.h"
#include "Core/GitEngine/UnifiedDiffArguments.h"
#include "Core/Models/RefModels.h"

#include <QDir>

#include <limits>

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

}  // namespace

QList<FileChange> RepositoryActor::loadCommitChangedFiles(const QString& sha) const {
    const QStringList listing{"diff-tree", "--no-commit-id", "-r", "--root", "-z"};
    const QStringList commit{"--end-of-options", sha};
    auto nameStatus = startRead(m_cli, m_repositoryURL, listing + QStringList{"--name-status"} + commit);
    auto numstat = startRead(m_cli, m_repositoryURL, listing + QStringList{"--numstat"} + commit);
    return changedFiles(nameStatus.result(), numstat.result());
}

QList<DiffHunk> RepositoryActor::loadCommitFileDiff(const QString& sha, const QString& filePath, int contextLines,
                                                    bool ignoreWhitespace) const {
    const GitCLIResult show = git(QStringList{"show", "--format="} + unifiedDiffOptions(contextLines, ignoreWhitespace) +
                                      QStringList{"--end-of-options", sha, "--", literalPathspec(filePath)},
                                  {.allowNonZeroExit = true});
    return GitParsers::parseUnifiedDiff(show.stdout, true);
}

QList<FileChange> RepositoryActor::loadStashFiles(int index) const {
    const auto load = [this, stash = stashReference(index)](const QStringList& options) {
        auto nameStatus = startRead(m_cli, m_repositoryURL,
                                    QStringList{"stash", "show"} + options + QStringList{"--name-status", "-z", stash});
        auto numstat = startRead(m_cli, m_repositoryURL,
                                 QStringList{"stash", "show"} + options + QStringList{"--numstat", "-z", stash});
        return std::pair{nameStatus.result(), numstat.result()};
    };
    // The untracked part is listed where git knows the option and the stash has one; otherwise the tracked
    // changes alone.
    const auto [nameStatus, numstat] = load({"--include-untracked"});
    if (nameStatus && nameStatus->exitCode == 0) return changedFiles(nameStatus, numstat);
    const auto [trackedNameStatus, trackedNumstat] = load({});
    return changedFiles(trackedNameStatus, trackedNumstat);
}

QList<DiffHunk> RepositoryActor::loadStashFileDiff(int index, const QString& filePath, int contextLines,
                                                   bool ignoreWhitespace) const {
    const QString stash = stashReference(index);
    const GitCLIResult diff = git(QStringList{"diff"} + unifiedDiffOptions(contextLines, ignoreWhitespace) +
                                      QStringList{stash + "^1", stash, "--", literalPathspec(filePath)},
                                  {.allowNonZeroExit = true});
    QList<DiffHunk> hunks = GitParsers::parseUnifiedDiff(diff.stdout, false);
    if (!hunks.isEmpty()) return hunks;

    // A file of the stash's untracked part has no old side to compare with: shown whole, as added.
    const GitCLIResult untracked = git({"show", stash + "^3:" + filePath}, {.allowNonZeroExit = true});
    if (untracked.exitCode != 0 || untracked.stdout.isEmpty()) return {};
    return {additionOnlyHunk(TextLines::split(untracked.stdout), QString())};
}

BinaryImagePair RepositoryActor::loadStashBinaryImageDiff(int index, const QString& relativePath) const {
    const QString stash = stashReference(index);
    auto before = startRawRead(m_cli, m_repositoryURL, {"show", stash + "^1:" + relativePath});
    auto after = startRawRead(m_cli, m_repositoryURL, {"show", stash + ":" + relativePath});
    BinaryImagePair pair{before.result(), after.result()};
    if (!pair.after) pair.after = m_cli.runRawData({"show", stash + "^3:" + relativePath}, m_repositoryURL);
    return pair;
}

BinaryImagePair RepositoryActor::loadBinaryImageDiff(const QString& relativePath) const {
    auto before = startRawRead(m_cli, m_repositoryURL, {"show", "HEAD:" + relativePath});
    std::optional<QByteArray> after =
        readRegularFile(QDir(m_repositoryURL).filePath(relativePath), std::numeric_limits<qint64>::max());
    return {before.result(), std::move(after)};
}

BinaryImagePair RepositoryActor::loadCommitBinaryImageDiff(const QString& sha, const QString& relativePath) const {
    auto before = startRawRead(m_cli, m_repositoryURL, {"show", "--end-of-options", sha + "^:" + relativePath});
    auto after = startRawRead(m_cli, m_repositoryURL, {"show", "--end-of-options", sha + ":" + relativePath});
    return {before.result(), after.result()};
}
