#include "Core/GitEngine/HeadDiffRead.h"

#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitPathspec.h"
#include "Core/GitEngine/GitRunPool.h"

#include <QHash>
#include <QTemporaryDir>

namespace {

bool isEmptyDiff(const GitCLIResult& diff) { return diff.stdoutBytes.trimmed().isEmpty(); }

// The staged diff leaves the path's mode as HEAD has it: no mode change, no file added or deleted, no
// unmerged stages. Its header ends where the text's lines, or a binary file's note, begin.
bool keepsHeadsMode(const GitCLIResult& staged) {
    if (staged.exitCode != 0) return false;
    const QByteArrayView output(staged.stdoutBytes);
    if (output.trimmed().isEmpty()) return true;
    if (!output.startsWith("diff --git ")) return false;
    for (qsizetype start = 0; start < output.size();) {
        qsizetype end = output.indexOf('\n', start);
        if (end < 0) end = output.size();
        const QByteArrayView line = output.sliced(start, end - start);
        if (line.startsWith("--- ") || line.startsWith("@@") || line.startsWith("Binary files ")) break;
        if (line.startsWith("old mode ") || line.startsWith("new mode ") || line.startsWith("new file mode ") ||
            line.startsWith("deleted file mode "))
            return false;
        start = end + 1;
    }
    return true;
}

// Writes `entries` (ls-files' "--stage" lines, NUL-terminated, as git wrote them: a path need not be UTF-8)
// into the index `environment` names. Without entries there is nothing to write, and git reads a
// missing index as an empty one.
bool writeScratchIndex(const GitCLIExecutor& cli, const QString& folder, const QByteArray& entries,
                       const QHash<QString, QString>& environment) {
    if (entries.isEmpty()) return true;
    GitRunOptions write;
    write.standardInput = entries;
    write.allowNonZeroExit = true;
    write.extraEnvironment = environment;
    return cli.run({"update-index", "--no-split-index", "-z", "--index-info"}, folder, write).exitCode == 0;
}

// `git diff <options> HEAD -- <path>` itself, against the repository's index or, with GIT_INDEX_FILE in
// `environment`, against another one.
GitCLIResult runHeadDiff(const GitCLIExecutor& cli, const QString& folder, const QStringList& options,
                         const QString& path, const QHash<QString, QString>& environment = {}) {
    GitRunOptions run = BoundedDiffRead::options();
    run.extraEnvironment = environment;
    // A diff may write back the index's refreshed file times; a scratch index is not worth it.
    run.isBackgroundRead = !environment.isEmpty();
    return cli.run(QStringList{"diff"} + options + QStringList{"HEAD", "--", literalPathspec(path)}, folder, run);
}

} // namespace

QStringList indexEntriesArguments(const QString& path) {
    return {"ls-files", "-z", "--stage", "--", literalPathspec(path)};
}

HeadEntryDiffRun HeadEntryDiffRun::start(const GitCLIExecutor& cli, const QString& repositoryFolder,
                                         const QStringList& diffOptions, const QString& path) {
    HeadEntryDiffRun run;
    run.m_isWanted = std::make_shared<std::atomic_bool>(true);
    run.m_run = GitRunPool::start([cli, repositoryFolder, diffOptions, path,
                                   isWanted = run.m_isWanted]() -> std::optional<GitCLIResult> {
        try {
            const QTemporaryDir scratch;
            if (!scratch.isValid()) return std::nullopt;
            const QHash<QString, QString> pathIndex{{QStringLiteral("GIT_INDEX_FILE"), scratch.filePath("index")}};
            // HEAD's entry of the path into the empty index, as it is, with no file times: one run instead
            // of reading the entry and writing it.
            GitRunOptions reset{.allowNonZeroExit = true, .extraEnvironment = pathIndex};
            if (cli.run({"reset", "-q", "--no-refresh", "HEAD", "--", literalPathspec(path)}, repositoryFolder, reset)
                        .exitCode != 0 ||
                !*isWanted)
                return std::nullopt;
            GitCLIResult diff = runHeadDiff(cli, repositoryFolder, diffOptions, path, pathIndex);
            if (diff.exitCode != 0) return std::nullopt;
            return diff;
        } catch (const GitCLIError&) {
            return std::nullopt;  // the index diffs beside it meet the same failure and report it
        }
    });
    return run;
}

HeadEntryDiffRun::~HeadEntryDiffRun() {
    if (m_isWanted) *m_isWanted = false;
}

std::optional<GitCLIResult> HeadEntryDiffRun::result() {
    if (!m_isWanted) return std::nullopt;
    return m_run.result();
}

GitCLIResult diffHeadToWorkingTree(const GitCLIExecutor& cli, const QString& repositoryFolder,
                                   const QStringList& diffOptions, const QString& path,
                                   const IndexDiffsOfPath& indexDiffs) {
    if (indexDiffs.showsEveryDifference) {
        // HEAD and the index hold the same version (or neither holds the path): the change from HEAD is
        // the change from the index.
        if (isEmptyDiff(indexDiffs.staged)) return indexDiffs.unstaged;
        // The working tree holds the index's version, or the path left the index: the change from HEAD is
        // the staged one.
        if (isEmptyDiff(indexDiffs.unstaged)) return indexDiffs.staged;
    }

    // Changed on both sides: git's own HEAD diff, over an index of HEAD's entry when that answers as the
    // repository's index would, else over an index of only this path's entries (every stage of a
    // conflicted path), which git walks at once. The repository's index is only read.
    if (indexDiffs.headEntryDiff && keepsHeadsMode(indexDiffs.staged))
        if (std::optional<GitCLIResult> diff = indexDiffs.headEntryDiff->result()) return *std::move(diff);
    const std::optional<QByteArray> entries =
        indexDiffs.indexEntries ? indexDiffs.indexEntries : cli.runRawData(indexEntriesArguments(path), repositoryFolder);
    const QTemporaryDir scratch;
    if (!entries || !scratch.isValid()) return runHeadDiff(cli, repositoryFolder, diffOptions, path);
    const QHash<QString, QString> pathIndex{{QStringLiteral("GIT_INDEX_FILE"), scratch.filePath("index")}};
    if (!writeScratchIndex(cli, repositoryFolder, *entries, pathIndex))
        return runHeadDiff(cli, repositoryFolder, diffOptions, path);
    return runHeadDiff(cli, repositoryFolder, diffOptions, path, pathIndex);
}
