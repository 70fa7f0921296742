#include "Core/GitEngine/HeadDiffRead.h"

#include "Core/GitEngine/BoundedDiffRead.h"
#include "Core/GitEngine/GitPathspec.h"

#include <QHash>
#include <QTemporaryDir>

namespace {

bool isEmptyDiff(const GitCLIResult& diff) { return diff.stdoutBytes.trimmed().isEmpty(); }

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

    // Changed on both sides: git's own HEAD diff, over an index of only this path's entries (every stage
    // of a conflicted path), which git walks at once. The repository's index is only read.
    const QTemporaryDir scratch;
    if (!indexDiffs.indexEntries || !scratch.isValid()) return runHeadDiff(cli, repositoryFolder, diffOptions, path);
    const QHash<QString, QString> pathIndex{{QStringLiteral("GIT_INDEX_FILE"), scratch.filePath("index")}};
    if (!indexDiffs.indexEntries->isEmpty()) {
        GitRunOptions write;
        // The entries go back to git as it wrote them: a path need not be UTF-8.
        write.standardInput = *indexDiffs.indexEntries;
        write.allowNonZeroExit = true;
        write.extraEnvironment = pathIndex;
        // "--index-info" reads ls-files' own "--stage" lines; without entries there is nothing to write,
        // and git reads a missing index as an empty one.
        if (cli.run({"update-index", "--no-split-index", "-z", "--index-info"}, repositoryFolder, write).exitCode != 0)
            return runHeadDiff(cli, repositoryFolder, diffOptions, path);
    }
    return runHeadDiff(cli, repositoryFolder, diffOptions, path, pathIndex);
}
