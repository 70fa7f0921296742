#pragma once

// Between git's unified diffs and the hunk and line records that the diff viewer shows and that line
// staging works on.

#include "Core/Models/WorkingCopyModels.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace GitParsers {

// Reads the output of one unified-format run, as git wrote it, into its hunks, in text order; the hunks of every file of a
// multi-file diff come in one list. Expected runs (any context width, "-w" allowed):
//   git diff --no-color --no-ext-diff --no-textconv -U<n> [--cached] -- <path>
//   git show --no-color --no-ext-diff --no-textconv --format= -U<n> <commit> -- <path>
//   git diff --no-color --no-ext-diff --no-textconv -U<n> <from> <to> -- <path>
// "--no-textconv" matters where hunks are turned back into patches: converted text would not apply.
// Lines end at line feeds only (a form feed or U+2028 is text); a carriage return before the line feed
// goes to `DiffLine::endsWithCarriageReturn`, and "\ No newline at end of file" to the hunk's
// `oldHasNoNewlineAtEnd` / `newHasNoNewlineAtEnd`. Coloured output is read too, never needed.
// Every hunk carries `isStaged`; every line is unstaged. A line's `content` is its text decoded as UTF-8
// (invalid bytes as U+FFFD), for showing; its bytes stay in the hunk's `lineBytes`. Never fails: no hunk
// header, no hunks.
QList<DiffHunk> parseUnifiedDiff(QByteArrayView diff, bool isStaged);

// Writes a one-hunk patch of `filePath` for `git apply --unidiff-zero --whitespace=nowarn [--cached] [-R]`
// (patch on standard input) that carries the chosen lines of `hunk`; an absent selection chooses every
// line. A forward patch is matched against the hunk's old side: unchosen additions are left out and
// unchosen deletions stay as context. A reverse patch (`reverse`, for "-R") is matched against the new
// side: unchosen deletions are left out and unchosen additions stay as context. The lines are written
// from the hunk's bytes, so the patch matches a file in any encoding.
//
// The header numbers are those git would print if the patch were the file's only change, counted on the
// side the patch is matched against; a side without lines starts at the line before the change
// ("@@ -5,0 +6,2 @@"). git places a hunk without context lines by those numbers alone, so they must not
// carry the shift of other hunks of the same diff: apply the patches of one file from its last hunk to
// its first, and each one's numbers stay true. Line ends and missing final newlines are written back as
// the diff had them, and the path is quoted as git quotes it. A patch without lines has the header
// "@@ -0,0 +0,0 @@".
QByteArray buildPatch(const DiffHunk& hunk, QStringView filePath, const std::optional<QSet<QUuid>>& selectedLineIDs,
                      bool reverse);

}  // namespace GitParsers
