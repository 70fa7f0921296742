/*
 * Packs each row into one flat run of integers and rebuilds a single row's edges on request.
 * edgesOf picks the last snapshot at or above the row, starts a Replay from its colours and row
 * offset, steps without output to the wanted row and collects edges only there. A snapshot records
 * the current row count and data length, so appendSnapshot has to come before the appendRow of the
 * row it describes.
 */
#include "Core/GitEngine/LaneGraph.h"

#include <algorithm>

namespace GitParsers {

namespace {

// Where a parent's line leaves the dot: the slot it goes to and its colour.
struct ParentLine {
    int slot = 0;
    int colorIndex = 0;
};

// The lines open between two rows, as colours in lane order, carried from row to row.
class Replay {
public:
    Replay(std::span<const int> openLineColors, int nextColor, const int* row)
        : m_lines(openLineColors.begin(), openLineColors.end()), m_row(row) {
        m_colors.startAt(nextColor);
    }

    // Moves past one row; fills `edges` with the row's edges when given.
    void step(RowEdges* edges) {
        // Each step reads exactly two integers plus one per parent, which leaves m_row at the next
        // row: lane 1 with parent slots 1 and 3 is stored as 1, 2, 1, 3.
        const int lane = *m_row++;
        const int parentCount = *m_row++;
        const int lineCount = int(m_lines.size());
        const bool endsLine = lane < lineCount;
        const int color = endsLine ? m_lines[lane] : m_colors.take();
        if (edges) {
            edges->top.reserve(lineCount);
            for (int index = 0; index < lineCount; ++index) edges->top.append({index, index, m_lines[index]});
        }

        // The working slots, in place: the dot's lane is the empty one.
        if (!endsLine) m_lines.push_back(color);
        bool laneEmpty = true;
        m_parents.clear();
        for (int parent = 0; parent < parentCount; ++parent) {
            const int slot = *m_row++;
            int lineColor = 0;
            if (slot == lane && laneEmpty) {
                lineColor = parent == 0 ? color : m_colors.take();
                m_lines[lane] = lineColor;
                laneEmpty = false;
            } else if (slot >= int(m_lines.size())) {
                lineColor = m_colors.take();
                m_lines.push_back(lineColor);
            } else {
                // Joining a line already there: the first parent carries on the dot's colour into it.
                lineColor = parent == 0 ? color : m_lines[slot];
            }
            m_parents.push_back({slot, lineColor});
        }

        // Bottom edges end at the next row's lanes. With three lines, the dot on lane 1 and its
        // only parent in slot 0, slot 1 closes and slot 2 maps to 1.
        const auto compacted = [&](int slot) { return laneEmpty && slot > lane ? slot - 1 : slot; };
        if (edges) {
            edges->bottom.reserve(lineCount + parentCount);
            for (int index = 0; index < lineCount; ++index)
                if (!endsLine || index != lane) edges->bottom.append({index, compacted(index), m_lines[index]});
            for (const ParentLine& line : m_parents)
                edges->bottom.append({lane, compacted(line.slot), line.colorIndex});
        }
        // Erased last, because the edges above index m_lines by the slots as they were before
        // closing.
        if (laneEmpty) m_lines.erase(m_lines.begin() + lane);
    }

private:
    std::vector<int> m_lines;
    std::vector<ParentLine> m_parents;
    LaneColors m_colors;
    const int* m_row;
};

}  // namespace

void LaneGraph::appendRow(int lane, std::span<const int> parentSlots) {
    m_rows.push_back(lane);
    m_rows.push_back(int(parentSlots.size()));
    m_rows.insert(m_rows.end(), parentSlots.begin(), parentSlots.end());
    ++m_rowCount;
}

void LaneGraph::appendSnapshot(std::span<const int> openLineColors, int nextColor) {
    m_snapshots.push_back({.row = m_rowCount,
                           .rowStart = int(m_rows.size()),
                           .firstColor = int(m_snapshotColors.size()),
                           .lineCount = int(openLineColors.size()),
                           .nextColor = nextColor});
    m_snapshotColors.insert(m_snapshotColors.end(), openLineColors.begin(), openLineColors.end());
}

void LaneGraph::finish() {
    m_rows.shrink_to_fit();
    m_snapshots.shrink_to_fit();
    m_snapshotColors.shrink_to_fit();
}

RowEdges LaneGraph::edgesOf(int row) const {
    if (row < 0 || row >= m_rowCount || m_snapshots.empty()) return {};
    // Finds the first snapshot past the row, so the one before it applies: with snapshots at 0 and
    // 100, row 99 replays from 0 and row 100 from 100. This needs snapshots in row order, the
    // first at row 0.
    const auto after = std::upper_bound(m_snapshots.cbegin(), m_snapshots.cend(), row,
                                        [](int wanted, const Snapshot& snapshot) { return wanted < snapshot.row; });
    const Snapshot& snapshot = *std::prev(after);
    const auto colors = std::span<const int>(m_snapshotColors).subspan(snapshot.firstColor, snapshot.lineCount);
    Replay replay(colors, snapshot.nextColor, m_rows.data() + snapshot.rowStart);
    for (int passed = snapshot.row; passed < row; ++passed) replay.step(nullptr);
    RowEdges edges;
    replay.step(&edges);
    return edges;
}

}  // namespace GitParsers
