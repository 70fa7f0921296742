#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <limits>

// The diff of a file that has no old side, built from its text rather than read from git (an untracked
// file, the untracked part of a stash): one unstaged hunk "@@ -0,0 +1,<count> @@" whose lines are all
// additions, numbered from 1, at most `maxLines` of them. The lines are the file's own: a final line
// break ends the last line rather than starting an empty one, and an empty text has no line, so no hunk.
QList<DiffHunk> additionOnlyHunks(QStringView text, const QString& contextSymbol,
                                  qsizetype maxLines = std::numeric_limits<qsizetype>::max());

// Such a file is shown only when it holds at most this many bytes; no more than that is ever read of it.
constexpr qint64 additionPreviewMaxBytes = 511999;
