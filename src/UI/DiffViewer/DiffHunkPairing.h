#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>

// How the lines of one hunk face each other. Within each run of changed lines (between context lines),
// the removed lines and the added lines are paired by position, first with first, whatever order they
// interleave in; the lines beyond the shorter side have no partner. The word marks of a line compare it
// with its partner, and the side-by-side rows show the two partners on one row, so both use this pairing.
namespace DiffHunkPairing {

// For every line, the index of its partner on the other side, or -1.
QList<int> pairedOppositeIndices(const QList<DiffLine>& lines);

// One row of the side-by-side layout: indices into the hunk's lines, -1 for an empty filler cell. A context
// row holds the same line on both sides; never -1 on both.
struct SideBySidePair {
    int left = -1;
    int right = -1;

    bool operator==(const SideBySidePair&) const = default;
};
QList<SideBySidePair> buildPairs(const QList<DiffLine>& lines);
// The number of rows buildPairs gives, without building them.
int sideBySideRowCount(const QList<DiffLine>& lines);

// The row under `y` in a stack of `lineCount` equally tall rows, `totalHeight` high, clamped to the first
// and last row; row 0 for no rows or no height.
int rowIndex(qreal y, int lineCount, qreal totalHeight);

}  // namespace DiffHunkPairing
