#pragma once

// The commit graph beside the history: which lane each commit's dot sits in, the colour of its line, and
// the segments that enter each row from above and leave it below.

#include "Core/Models/CommitModels.h"

#include <QList>

namespace GitParsers {

// Lays out the commits of one git output, in display order (newest first, as git prints them), in one pass
// with no look-ahead: each row follows from the lines open above it and the commit's own parents. Returns
// the same commits in the same order, each with `graph` replaced; reads only `sha` and `parentSHAs`. The
// rows share one laid-out graph that keeps what changes from row to row; a row's edges are derived from it.
//
// Lines keep their lane or move left; new lines take a free lane or the right end. Lines that wait for the
// same commit meet in its dot at the lowest of their lanes; a line whose commit is not in the list stays
// open to the last row. A row's bottom edges end at exactly the lanes the next row's top edges start from.
// Colour indices count up from 0 and are never negative (after INT_MAX lines they start again at 0).
QList<Commit> computeDAGLanes(QList<Commit> commits);

} // namespace GitParsers
