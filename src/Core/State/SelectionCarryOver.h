#pragma once

// How a selection survives a reload. File and commit ids are made anew by every load, so a selection is
// remembered by what stays: a file's path and side, a commit's SHA.

#include "Core/Models/CommitModels.h"
#include "Core/Models/RefModels.h"
#include "Core/Models/WorkingCopyModels.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct RememberedFileSelection {
    QString path;
    bool isStaged = false;
};

// The same path on the same side, else the same path on either side, else the first unstaged file, else
// the first file; none for no files.
std::optional<QUuid> carriedFileSelection(const QList<FileChange>& files,
                                          const std::optional<RememberedFileSelection>& remembered);

// The commit with the same SHA, else the first (newest) commit; none for no commits.
std::optional<QUuid> carriedCommitSelection(const QList<Commit>& commits, const std::optional<QString>& rememberedSHA);

// The stash with the same hash (an index names another stash once one is saved or dropped); none when it
// is gone or none was remembered, so the newest is shown.
std::optional<QUuid> carriedStashSelection(const QList<StashEntry>& stashes, const std::optional<QString>& rememberedSHA);

// A commit's or a stash's changed files are the same whenever its hash is, so the files loaded for the
// chosen one ride over to its reloaded record, ids included: the chosen file stays chosen, and the detail
// keeps showing it while the files are read again.
void carryChangedFiles(QList<Commit>& reloaded, const QList<Commit>& before, const QString& sha);
void carryStashFiles(QList<StashEntry>& reloaded, const QList<StashEntry>& before, const QString& sha);

// The file of `files` at the path of the file `chosenID` names in `shown`, else the first; none for no files.
std::optional<FileChange> fileAtChosenPath(const QList<FileChange>& files, const QList<FileChange>& shown,
                                           const std::optional<QUuid>& chosenID);
