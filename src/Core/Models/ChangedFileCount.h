#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>

// The counts a tab, a sidebar row, the switcher and a library row show for a working copy.
struct WorkingCopyCounts {
    // Each path once, however many of its sides changed: a partly staged file is one file, though it has
    // a staged and an unstaged record (and counts twice in `RepositoryItem::dirtyCount`).
    int changedFiles = 0;
    int stagedRecords = 0;
    int conflictedRecords = 0;

    bool operator==(const WorkingCopyCounts&) const = default;
};

// The counts of `workingCopyFiles`. They are asked for on every update and paint, and walking tens of
// thousands of records costs milliseconds each time, so the counts of a long list are kept as long as the
// list lives: a list never changes while it is shared, and one changed is a new list.
WorkingCopyCounts workingCopyCounts(const QList<FileChange>& workingCopyFiles);

inline int changedFileCount(const QList<FileChange>& workingCopyFiles) {
    return workingCopyCounts(workingCopyFiles).changedFiles;
}
