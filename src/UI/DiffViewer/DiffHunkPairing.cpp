/*
 * Works out which removed line faces which added line in a hunk, and how many rows that takes side
 * by side. One walk over the lines serves all three line functions: it hands over context lines
 * singly and changed lines as runs, so partner indices, rows and row count follow the same rule. A
 * separate piece of arithmetic turns a y offset into a row.
 */
#include "UI/DiffViewer/DiffHunkPairing.h"

#include <algorithm>
#include <cmath>

namespace DiffHunkPairing {

namespace {

// Calls `onRun(deletions, additions)` for every run of changed lines, in order, and `onContext(index)` for
// every context line.
template <typename OnContext, typename OnRun>
void forEachRun(const QList<DiffLine>& lines, OnContext onContext, OnRun onRun) {
    QList<int> deletions, additions;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (lines[i].kind == DiffLine::Kind::context) {
            onContext(int(i++));
            continue;
        }
        deletions.clear();
        additions.clear();
        // Indices are kept in hunk order per side: context, removed, removed, added gives
        // deletions {1, 2} and additions {3}.
        for (; i < lines.size() && lines[i].kind != DiffLine::Kind::context; ++i)
            (lines[i].kind == DiffLine::Kind::deletion ? deletions : additions).append(int(i));
        onRun(deletions, additions);
    }
}

}  // namespace

QList<int> pairedOppositeIndices(const QList<DiffLine>& lines) {
    QList<int> opposite(lines.size(), -1);
    forEachRun(lines, [](int) {}, [&](const QList<int>& deletions, const QList<int>& additions) {
        // Stopping at the shorter side leaves the surplus at -1: with {1, 2} against {3}, 1 and 3
        // point at each other.
        for (qsizetype k = 0; k < std::min(deletions.size(), additions.size()); ++k) {
            opposite[deletions[k]] = additions[k];
            opposite[additions[k]] = deletions[k];
        }
    });
    return opposite;
}

QList<SideBySidePair> buildPairs(const QList<DiffLine>& lines) {
    QList<SideBySidePair> pairs;
    pairs.reserve(lines.size());
    forEachRun(lines, [&](int index) { pairs.append({index, index}); },
               [&](const QList<int>& deletions, const QList<int>& additions) {
                   // Running to the longer side gives {1, 3} and then {2, -1}.
                   for (qsizetype k = 0; k < std::max(deletions.size(), additions.size()); ++k)
                       pairs.append({k < deletions.size() ? deletions[k] : -1, k < additions.size() ? additions[k] : -1});
               });
    return pairs;
}

int sideBySideRowCount(const QList<DiffLine>& lines) {
    int rows = 0;
    forEachRun(lines, [&](int) { ++rows; }, [&](const QList<int>& deletions, const QList<int>& additions) {
        rows += int(std::max(deletions.size(), additions.size()));
    });
    return rows;
}

int rowIndex(qreal y, int lineCount, qreal totalHeight) {
    if (lineCount <= 0 || totalHeight <= 0) return 0;
    const qreal rowHeight = std::max(totalHeight / lineCount, 1.0);
    // floor sends y = -3 to row -1, which is then clamped to 0.
    const qreal row = std::floor(y / rowHeight);
    if (row < 0) return 0;
    return int(std::min<qreal>(row, lineCount - 1));
}

}  // namespace DiffHunkPairing
