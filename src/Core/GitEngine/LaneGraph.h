#pragma once

// The laid-out commit graph of one history, shared by its rows. It keeps for each row only what changes
// there (the dot's lane and the slot each parent's line goes to) and, at intervals, the colours of all the
// lines open above a row. Drawing a row replays the rows since the nearest such snapshot, so the stored
// graph grows with what changes from row to row rather than with the graph's width times its length.

#include "Core/Models/CommitModels.h"

#include <climits>
#include <span>
#include <vector>

namespace GitParsers {

// Hands out colours of new lines: 0, 1, 2, ... never negative, so the view's palette lookup needs no
// absolute value; wraps to 0 instead of overflowing.
class LaneColors {
public:
    int take() {
        const int color = m_next;
        m_next = m_next == INT_MAX ? 0 : m_next + 1;
        return color;
    }
    int next() const { return m_next; }
    void startAt(int next) { m_next = next; }

private:
    int m_next = 0;
};

// A row's working slots are the lines open above it, in lane order, where the line ending in the dot leaves
// its slot empty; a commit on a lane of its own adds that lane as an empty slot at the right end. A line
// opens for a parent only where none waits for it yet, so at most one line ends in any dot and the dot's
// lane is the only empty slot. A parent's line either joins the line in an occupied slot or opens a new
// one: in the empty slot, or past all slots. The empty slot, if it stays empty, closes, and the lines right
// of it move one lane left.
//
// Every new line takes the next colour, except the first parent's own, which carries on the dot's colour.
// The dot takes the colour of the line it ends, or the next colour when it starts a lane of its own.
class LaneGraph final : public CommitGraph {
public:
    // Appends the next row: the dot's lane and, for each parent in order, the slot its line goes to.
    void appendRow(int lane, std::span<const int> parentSlots);
    // Remembers the lines open above the row about to be appended, left to right, and the next colour.
    void appendSnapshot(std::span<const int> openLineColors, int nextColor);
    // Gives back the room reserved beyond what the rows use.
    void finish();

    int rowCount() const { return m_rowCount; }
    RowEdges edgesOf(int row) const override;

private:
    struct Snapshot {
        int row = 0;
        int rowStart = 0;    // where its row starts in m_rows
        int firstColor = 0;  // where its lines' colours start in m_snapshotColors
        int lineCount = 0;
        int nextColor = 0;
    };

    std::vector<int> m_rows;  // per row: lane, parent count, then each parent's slot
    int m_rowCount = 0;
    std::vector<Snapshot> m_snapshots;
    std::vector<int> m_snapshotColors;
};

}  // namespace GitParsers
