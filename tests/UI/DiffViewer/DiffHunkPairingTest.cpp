/*
 * Checks how a hunk's removed and added lines are matched, both as opposite indices and as
 * side-by-side rows, and how a vertical position becomes a row. Lines are named by their index in
 * the hunk, and -1 means no partner.
 */
#include "UI/DiffViewer/DiffHunkPairing.h"

#include <gtest/gtest.h>

namespace {

using Kind = DiffLine::Kind;

// "c" context, "d" deletion, "a" addition; each line's content is its position.
QList<DiffLine> lines(const char* kinds) {
    QList<DiffLine> result;
    for (const char* k = kinds; *k; ++k) {
        const Kind kind = *k == 'd' ? Kind::deletion : *k == 'a' ? Kind::addition : Kind::context;
        result.append(DiffLine{.kind = kind, .content = QString::number(result.size())});
    }
    return result;
}

}  // namespace

// A context line ends a run, so "cddcaca" pairs nothing. "dada" gives two pairs, and "ad" pairs
// too although the addition comes first.
TEST(DiffHunkPairing, PairsRemovedAndAddedLinesByPositionWithinEachRun) {
    struct Case { const char* kinds; QList<int> opposite; };
    for (const Case& c : {Case{"cddcaca", {-1, -1, -1, -1, -1, -1, -1}},
                          Case{"cddacca", {-1, 3, -1, 1, -1, -1, -1}},
                          Case{"dddac", {3, -1, -1, 0, -1}},
                          Case{"dada", {1, 0, 3, 2}},
                          Case{"ad", {1, 0}},
                          Case{"", {}}}) {
        EXPECT_EQ(DiffHunkPairing::pairedOppositeIndices(lines(c.kinds)), c.opposite) << c.kinds;
    }
}

// The first index is the removed side whatever the order in the hunk, so "ad" gives {1, 0}; a
// context line stands on both sides.
TEST(DiffHunkPairing, BuildsSideBySideRows) {
    using Pair = DiffHunkPairing::SideBySidePair;
    struct Case { const char* kinds; QList<Pair> pairs; };
    for (const Case& c : {Case{"cdddac", {{0, 0}, {1, 4}, {2, -1}, {3, -1}, {5, 5}}},
                          Case{"ddaaa", {{0, 2}, {1, 3}, {-1, 4}}},
                          Case{"dd", {{0, -1}, {1, -1}}},
                          Case{"dada", {{0, 1}, {2, 3}}},
                          Case{"ad", {{1, 0}}},
                          Case{"", {}}}) {
        const QList<DiffLine> hunk = lines(c.kinds);
        EXPECT_EQ(DiffHunkPairing::buildPairs(hunk), c.pairs) << c.kinds;
        EXPECT_EQ(DiffHunkPairing::sideBySideRowCount(hunk), c.pairs.size()) << c.kinds;
    }
}

// Ten lines in 200 are 20 high, so 19.9 is row 0 and 20 is row 1. For 400 lines in 100, y 3 gives
// row 3 and not 12: a row counts as at least 1 high.
TEST(DiffHunkPairing, MapsAPositionToARowWithinTheHunk) {
    struct Case { qreal y; int lineCount; qreal height; int row; };
    for (const Case& c : {Case{0, 10, 200, 0}, Case{19.9, 10, 200, 0}, Case{20, 10, 200, 1}, Case{199, 10, 200, 9},
                          Case{5000, 10, 200, 9}, Case{-30, 10, 200, 0}, Case{50, 0, 200, 0}, Case{50, 10, 0, 0},
                          Case{50, 10, -5, 0}, Case{3, 400, 100, 3}}) {
        EXPECT_EQ(DiffHunkPairing::rowIndex(c.y, c.lineCount, c.height), c.row) << c.y << " " << c.lineCount;
    }
}
