#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>
#include <QString>
#include <QStringView>

// The diff of a file that has no old side, built from its text rather than read from git (an untracked
// file, the untracked part of a stash): one unstaged hunk "@@ -0,0 +1,<count> @@" whose lines are all
// additions, numbered from 1.
DiffHunk additionOnlyHunk(const QList<QStringView>& lines, const QString& contextSymbol);

// Such a file is shown only when it holds at most this many bytes; no more than that is ever read of it.
constexpr qint64 additionPreviewMaxBytes = 511999;
