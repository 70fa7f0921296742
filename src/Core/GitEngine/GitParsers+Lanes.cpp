#include "Core/GitEngine/GitParsers+Lanes.h"

#include "Core/GitEngine/LaneGraph.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <vector>

namespace GitParsers {

namespace {

// The open lines in lane order. A line keeps the slot it was given while it is open, and slots are
// numbered in the order they were first taken: a new line either takes over the slot of the line that ends
// in the same row (the same lane) or opens one past all others. A line's lane is then the number of open
// slots before its own, counted in a Fenwick tree, and closing a slot moves every line right of it one lane
// left without touching them: each row costs what changes in it, however wide the graph is.
class OpenLines {
public:
    explicit OpenLines(qsizetype capacity)
        : m_counts(size_t(capacity) + 1), m_next(size_t(capacity), none), m_previous(size_t(capacity), none),
          m_colors(size_t(capacity)) {}

    int count() const { return m_count; }
    int colorOf(int slot) const { return m_colors[size_t(slot)]; }
    void recolor(int slot, int color) { m_colors[size_t(slot)] = color; }

    // A new slot right of all open ones.
    int open(int color) {
        const int slot = m_taken++;
        m_colors[size_t(slot)] = color;
        add(slot, 1);
        m_previous[size_t(slot)] = m_last;
        if (m_last == none) m_first = slot; else m_next[size_t(m_last)] = slot;
        m_last = slot;
        ++m_count;
        return slot;
    }

    void close(int slot) {
        add(slot, -1);
        const int previous = m_previous[size_t(slot)];
        const int next = m_next[size_t(slot)];
        if (previous == none) m_first = next; else m_next[size_t(previous)] = next;
        if (next == none) m_last = previous; else m_previous[size_t(next)] = previous;
        --m_count;
    }

    // The number of open slots left of `slot`.
    int laneOf(int slot) const {
        int lane = 0;
        for (int index = slot; index > 0; index -= index & -index) lane += m_counts[size_t(index)];
        return lane;
    }

    // The colours of the open lines, left to right.
    void colorsInLaneOrder(std::vector<int>& colors) const {
        colors.clear();
        for (int slot = m_first; slot != none; slot = m_next[size_t(slot)]) colors.push_back(m_colors[size_t(slot)]);
    }

private:
    static constexpr int none = -1;

    void add(int slot, int delta) {
        for (size_t index = size_t(slot) + 1; index < m_counts.size(); index += index & -index)
            m_counts[index] += delta;
    }

    std::vector<int> m_counts;  // the Fenwick tree over slots, 1-based
    std::vector<int> m_next;    // the open slots as a list in lane order
    std::vector<int> m_previous;
    std::vector<int> m_colors;
    int m_first = none;
    int m_last = none;
    int m_taken = 0;
    int m_count = 0;
};

// Hex hashes are random from their first characters on; hashing sixteen of them is enough to spread them.
struct HashPrefix {
    QStringView sha;
    bool operator==(const HashPrefix&) const = default;
};
size_t qHash(HashPrefix key, size_t seed) { return qHash(key.sha.left(16), seed); }

// Lays out rows one after the other into a shared graph.
class LaneLayout {
public:
    explicit LaneLayout(const QList<Commit>& commits) : m_lines(lineCapacity(commits)) {}

    CommitGraphLayout layOut(const Commit& commit) {
        const int lineCount = m_lines.count();
        if (m_graph->rowCount() - m_snapshotRow >= std::max(rowsPerSnapshot, lineCount / linesPerSnapshotRow))
            snapshot();

        // The layout opens a line for a parent only where no line waits for it yet, so at most one line waits
        // for any commit, and at most one ends in a dot.
        const auto ending = m_waitingLine.constFind(HashPrefix{commit.sha});
        const bool endsLine = ending != m_waitingLine.cend();
        int laneSlot = endsLine ? *ending : none;
        const int lane = endsLine ? m_lines.laneOf(laneSlot) : lineCount;
        const int color = endsLine ? m_lines.colorOf(laneSlot) : m_colors.take();
        if (endsLine) m_waitingLine.erase(ending);

        bool laneEmpty = true;
        m_parentSlots.clear();
        const QStringList& parents = commit.parentSHAs;
        for (qsizetype parent = 0; parent < parents.size(); ++parent) {
            const HashPrefix key{parents[parent]};
            if (const auto waiting = m_waitingLine.constFind(key); waiting != m_waitingLine.cend()) {
                m_parentSlots.push_back(m_lines.laneOf(*waiting));
                continue;
            }
            const int lineColor = parent == 0 ? color : m_colors.take();
            if (laneEmpty) {
                // The dot's own lane: the slot of the line that ended here, or a new one at the right end.
                if (laneSlot == none) {
                    laneSlot = m_lines.open(lineColor);
                } else {
                    m_lines.recolor(laneSlot, lineColor);
                }
                laneEmpty = false;
                m_waitingLine.insert(key, laneSlot);
                m_parentSlots.push_back(lane);
            } else {
                const int slot = m_lines.count();
                m_waitingLine.insert(key, m_lines.open(lineColor));
                m_parentSlots.push_back(slot);
            }
        }
        if (laneEmpty && laneSlot != none) m_lines.close(laneSlot);
        m_graph->appendRow(lane, m_parentSlots);

        return CommitGraphLayout{.lane = lane,
                                 .colorIndex = color,
                                 .maxLane = std::max({lane, lineCount - 1, m_lines.count() - 1}),
                                 .row = m_graph->rowCount() - 1,
                                 .graph = m_graph};
    }

    void finish() { m_graph->finish(); }

private:
    static constexpr int none = -1;
    static constexpr int rowsPerSnapshot = 64;
    // A graph over a thousand lanes wide is snapshot less often, so its snapshots hold no more than 16
    // colours for each row; replaying a row then costs more, but only the rows on screen are replayed.
    static constexpr int linesPerSnapshotRow = 16;

    // Every slot ever taken is a parent's new line.
    static qsizetype lineCapacity(const QList<Commit>& commits) {
        qsizetype parents = 0;
        for (const Commit& commit : commits) parents += commit.parentSHAs.size();
        return parents;
    }

    void snapshot() {
        m_lines.colorsInLaneOrder(m_snapshotColors);
        m_graph->appendSnapshot(m_snapshotColors, m_colors.next());
        m_snapshotRow = m_graph->rowCount();
    }

    std::shared_ptr<LaneGraph> m_graph = std::make_shared<LaneGraph>();
    OpenLines m_lines;
    QHash<HashPrefix, int> m_waitingLine;  // the slot of the line waiting for each commit
    std::vector<int> m_parentSlots;
    std::vector<int> m_snapshotColors;
    LaneColors m_colors;
    int m_snapshotRow = -rowsPerSnapshot;  // the row of the last snapshot; the first row takes one
};

}  // namespace

QList<Commit> computeDAGLanes(QList<Commit> commits) {
    LaneLayout layout(commits);
    for (Commit& commit : commits) commit.graph = layout.layOut(commit);
    layout.finish();
    return commits;
}

}  // namespace GitParsers
