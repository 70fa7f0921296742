#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What `git diff <options> HEAD -- <path>` prints for one path of the working copy, read in the time of
// an index diff.
//
// Git answers that command by walking HEAD's tree beside the whole index; with a pathspec in a large tree
// that walk can take seconds (3 s for a file of the first folder of 50,000 files), while the diffs of
// the same path against the index take milliseconds. So the HEAD diff is derived from those two where
// they determine it, and otherwise asked of git with an index that holds only this path's entries.
//
// The reads of the path against the index, which the caller starts together: the two diffs, run with the
// same options as the HEAD diff, and the path's index entries.
struct IndexDiffsOfPath {
    // Each read as bytes, within BoundedDiffRead's bound.
    GitCLIResult staged;    // git diff --cached <options> -- <path>: HEAD to index
    GitCLIResult unstaged;  // git diff <options> -- <path>: index to working tree
    std::optional<QByteArray> indexEntries;  // the output of indexEntriesArguments(path); none when it failed
    // False when the options hide some differences (whitespace ignored): an empty side then does not
    // mean that its two versions are the same.
    bool showsEveryDifference = true;
};

// `ls-files` of the path's index entries, every stage, in the form `update-index --index-info` reads.
QStringList indexEntriesArguments(const QString& path);

// The result git gives for `diff <diffOptions> HEAD -- :(literal)<path>` in `repositoryFolder`: its
// output as bytes (`stdoutBytes`) within BoundedDiffRead's bound, and a non-zero exit where git would fail
// (no commit yet). Throws GitCLIError::launchFailed
// when git cannot start.
GitCLIResult diffHeadToWorkingTree(const GitCLIExecutor& cli, const QString& repositoryFolder,
                                   const QStringList& diffOptions, const QString& path,
                                   const IndexDiffsOfPath& indexDiffs);
