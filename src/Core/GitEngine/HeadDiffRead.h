#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

// What `git diff <options> HEAD -- <path>` prints for one path of the working copy, read in the time of
// an index diff.
//
// Git answers that command by walking HEAD's tree beside the whole index; with a pathspec in a large tree
// that walk can take seconds (3 s for a file of the first folder of 50,000 files), while the diffs of
// the same path against the index take milliseconds. So the HEAD diff is derived from those two where
// they determine it, and otherwise asked of git with an index that holds only this path's entries.
//
// A path changed on both sides would then wait for three more runs after the index diffs. So git's HEAD
// diff is started beside them over an index holding HEAD's own entry of the path (HeadEntryDiffRun): against
// the working tree, git takes from an index entry only its mode, and its recorded file times, which such
// an entry lacks, so git reads the working file. That diff is git's answer exactly when HEAD and the index
// give the path the same mode, which the staged diff tells.

// git's HEAD diff of one path over an index of HEAD's entry of it, running on GitRunPool from `start` on.
// Dropping it unread lets the runs it has not begun go unrun.
class HeadEntryDiffRun {
public:
    static HeadEntryDiffRun start(const GitCLIExecutor& cli, const QString& repositoryFolder,
                                  const QStringList& diffOptions, const QString& path);
    // Not started: result() gives none.
    HeadEntryDiffRun() = default;
    HeadEntryDiffRun(HeadEntryDiffRun&&) = default;
    HeadEntryDiffRun& operator=(HeadEntryDiffRun&&) = default;
    ~HeadEntryDiffRun();

    // Waits for the diff; none when a run failed (no commit yet).
    std::optional<GitCLIResult> result();

private:
    QFuture<std::optional<GitCLIResult>> m_run;
    std::shared_ptr<std::atomic_bool> m_isWanted;
};

// The reads of the path against the index, which the caller starts together: the two diffs, run with the
// same options as the HEAD diff, and where they are already known the path's index entries and the HEAD
// diff over HEAD's entry.
struct IndexDiffsOfPath {
    // Each read as bytes, within BoundedDiffRead's bound.
    GitCLIResult staged;    // git diff --cached <options> -- <path>: HEAD to index
    GitCLIResult unstaged;  // git diff <options> -- <path>: index to working tree
    // The output of indexEntriesArguments(path) when it was read beside the diffs; read when needed
    // otherwise.
    std::optional<QByteArray> indexEntries;
    // The HEAD diff started beside the diffs; waited for only when the diffs leave the change open.
    HeadEntryDiffRun* headEntryDiff = nullptr;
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
