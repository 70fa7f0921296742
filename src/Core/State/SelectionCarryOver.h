#pragma once

// How a selection survives a reload. File and commit ids are made anew by every load, so a selection is
// remembered by what stays: a file's path and side, a commit's SHA.

#include "Core/Models/CommitModels.h"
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
