#pragma once

// Readers of git's changed-file outputs: the working-copy status, the per-file line counts and the file
// list of a commit, a stash or a comparison.
//
// Each reader expects git's NUL-separated ("-z") form of its output, the only form in which every file
// name arrives exactly as it is on disk: without it git C-quotes names with non-ASCII characters, quotes,
// tabs or newlines ("\303\251", "\t", "\""), and a name read that way would name no file in a later
// "-- <path>". The argument list each reader expects is written next to it; the caller may add options
// that leave the format alone (revisions, "--cached", "-M", "--" and paths).
//
// The readers never fail: a record they do not recognise is skipped, a count that is not a number is 0.

#include "Core/Models/WorkingCopyModels.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The branch state and the changed files of a working copy, read from a porcelain-version-2 status.
// A plain result: no identity, no equality.
struct ParsedStatusSnapshot {
    QString currentBranch = QStringLiteral("HEAD");  // "Detached HEAD" when detached
    std::optional<QString> upstream;
    int ahead = 0;
    int behind = 0;
    // In output order; a path changed in the index and in the working tree has a staged entry, then an
    // unstaged one. Line counts are 0: they come from the numstat reads.
    QList<FileChange> files;
};

// The added and deleted line counts of one file; both 0 for a binary file.
struct NumstatCounts {
    int additions = 0;
    int deletions = 0;

    bool operator==(const NumstatCounts&) const = default;
};

namespace GitParsers {

// Reads `git status --porcelain=v2 --branch -z -uall`.
// Branch headers ("# branch.head", "# branch.upstream", "# branch.ab"), ordinary ("1"), rename or copy
// ("2", whose original path is the record after it), unmerged ("u") and untracked ("?") records; others
// (ignored files, the branch's object name) are skipped.
ParsedStatusSnapshot parseStatusPorcelainV2(QStringView output);

// Reads `git diff --numstat -z --no-color` (with "--cached" for the staged side), or the numstat of
// `git diff-tree --no-commit-id --numstat -r --root -z <commit>` and
// `git stash show --include-untracked --numstat -z <stash>`.
// Keys are the paths after the change (a rename's new path); a later record for the same path wins.
QHash<QString, NumstatCounts> parseNumstat(QStringView output);

// Gives each of `files` the counts read for its path (0 and 0 where none were read).
void takeLineCounts(QList<FileChange>& files, const QHash<QString, NumstatCounts>& counts);

// Reads the file list of a commit, stash or comparison from its name-status output together with the
// numstat output of the same comparison (read as `parseNumstat` does). The name-status output is that of
// `git diff-tree --no-commit-id --name-status -r --root -z <commit>`,
// `git stash show [--include-untracked] --name-status -z <stash>` or
// `git diff --name-status -z <from> <to>`.
// Every entry is staged (it is a recorded change), in name-status order; renames and copies carry the
// source path in `oldPath`. Records that are not a status letter (a commit id line, should the caller
// leave out "--no-commit-id") are skipped.
QList<FileChange> parseCommitChangedFiles(QStringView nameStatus, QStringView numstat);

}  // namespace GitParsers
