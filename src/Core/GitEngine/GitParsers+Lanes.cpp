#include "Core/GitEngine/GitParsers+Lanes.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

namespace GitParsers {

namespace {

// One line open between two rows, waiting for the commit `expectedSHA`. The view points into a parent list
// of the commits being laid out, which stays untouched while the layout runs.
struct ActiveRail {
    QStringView expectedSHA;
    int colorIndex = 0;
};

// A position of the working row: empty, or holding a rail.
struct Slot {
    ActiveRail rail;
    bool occupied = false;
};

// Where a parent's line leaves the commit's dot: the slot it goes to and its colour.
struct ParentLink {
    int slot = 0;
    int colorIndex = 0;
};

// Hands out colours of new lines: 0, 1, 2, ... never negative, so the view's palette lookup needs no
// absolute value; wraps to 0 instead of overflowing.
class ColorCounter {
public:
    int take() {
        const int color = m_next;
        m_next = m_next == INT_MAX ? 0 : m_next + 1;
        return color;
    }

private:
    int m_next = 0;
};

// One stored list per distinct run of edges: in a history of 100,000 rows the same few edge lists recur
// endlessly (a quiet stretch repeats the row above; a wide graph repeats each lane's pattern whenever a
// commit lands in that lane), and every row should not hold copies of its own.
class EdgeListPool {
public:
    QList<GraphEdge> shared(const std::vector<GraphEdge>& edges) {
        if (std::equal(edges.cbegin(), edges.cend(), m_last.cbegin(), m_last.cend())) return m_last;
        const size_t key = qHashRange(edges.cbegin(), edges.cend());
        const auto [first, last] = m_lists.equal_range(key);
        for (auto candidate = first; candidate != last; ++candidate)
            if (std::equal(edges.cbegin(), edges.cend(), candidate->second.cbegin(), candidate->second.cend()))
                return m_last = candidate->second;
        m_last = QList<GraphEdge>(edges.cbegin(), edges.cend());
        m_lists.emplace(key, m_last);
        return m_last;
    }

private:
    std::unordered_multimap<size_t, QList<GraphEdge>> m_lists;
    QList<GraphEdge> m_last;  // the list handed out last, which the next request most often repeats
};

// The working buffers of one layout, reused from row to row so a row allocates at most its edge lists.
class LaneLayout {
public:
    CommitGraphLayout layOut(const Commit& commit) {
        const int railCount = int(m_rails.size());
        int lane = -1;
        m_matches.assign(m_rails.size(), false);
        for (int index = 0; index < railCount; ++index) {
            if (m_rails[index].expectedSHA != commit.sha) continue;
            m_matches[index] = true;
            if (lane < 0) lane = index;
        }
        const int color = lane >= 0 ? m_rails[lane].colorIndex : m_colors.take();
        if (lane < 0) lane = railCount;

        m_topEdges.clear();
        for (int index = 0; index < railCount; ++index)
            m_topEdges.push_back({index, m_matches[index] ? lane : index, m_rails[index].colorIndex});

        // Rails that end in this commit's dot leave their slots empty.
        m_slots.assign(std::max(railCount, lane + 1), Slot{});
        for (int index = 0; index < railCount; ++index)
            if (!m_matches[index]) m_slots[index] = {m_rails[index], true};

        m_links.clear();
        const QStringList& parents = commit.parentSHAs;
        if (!parents.isEmpty()) linkFirstParent(parents.front(), lane, color);
        for (qsizetype index = 1; index < parents.size(); ++index) linkFurtherParent(parents[index], lane);

        // Compaction: occupied slots close up to the left and become the rails of the next row.
        m_compactedIndex.assign(m_slots.size(), -1);
        m_nextRails.clear();
        for (size_t index = 0; index < m_slots.size(); ++index) {
            if (!m_slots[index].occupied) continue;
            m_compactedIndex[index] = int(m_nextRails.size());
            m_nextRails.push_back(m_slots[index].rail);
        }

        m_bottomEdges.clear();
        for (int index = 0; index < railCount; ++index)
            if (!m_matches[index])
                m_bottomEdges.push_back({index, m_compactedIndex[index], m_rails[index].colorIndex});
        for (const ParentLink& link : m_links)
            m_bottomEdges.push_back({lane, m_compactedIndex[link.slot], link.colorIndex});

        int maxLane = lane;
        for (const GraphEdge& edge : m_topEdges) maxLane = std::max({maxLane, edge.fromLane, edge.toLane});
        for (const GraphEdge& edge : m_bottomEdges) maxLane = std::max({maxLane, edge.fromLane, edge.toLane});

        CommitGraphLayout layout;
        layout.lane = lane;
        layout.colorIndex = color;
        layout.topEdges = m_edgeLists.shared(m_topEdges);
        layout.bottomEdges = m_edgeLists.shared(m_bottomEdges);
        layout.maxLane = maxLane;
        m_rails.swap(m_nextRails);
        return layout;
    }

private:
    // The first parent continues the commit's own line: it joins a line already waiting for that parent
    // (keeping that line's colour), or opens one in the commit's lane.
    void linkFirstParent(QStringView parent, int lane, int color) {
        for (size_t index = 0; index < m_rails.size(); ++index) {
            if (!m_matches[index] && m_rails[index].expectedSHA == parent) {
                m_links.push_back({int(index), color});
                return;
            }
        }
        m_slots[lane] = {{parent, color}, true};
        m_links.push_back({lane, color});
    }

    // A merge's further parent joins a line already waiting for it, or opens a new line in a free slot:
    // right of the commit's lane first, then from the left, else at the right end.
    void linkFurtherParent(QStringView parent, int lane) {
        for (size_t index = 0; index < m_slots.size(); ++index) {
            if (m_slots[index].occupied && m_slots[index].rail.expectedSHA == parent) {
                m_links.push_back({int(index), m_slots[index].rail.colorIndex});
                return;
            }
        }
        const auto isFree = [](const Slot& slot) { return !slot.occupied; };
        auto free = std::find_if(m_slots.begin() + lane + 1, m_slots.end(), isFree);
        if (free == m_slots.end()) free = std::find_if(m_slots.begin(), m_slots.end(), isFree);
        const int slot = int(free - m_slots.begin());
        if (free == m_slots.end()) m_slots.emplace_back();
        const int color = m_colors.take();
        m_slots[slot] = {{parent, color}, true};
        m_links.push_back({slot, color});
    }

    std::vector<ActiveRail> m_rails;  // the lines open above the current row; the index is the lane
    std::vector<ActiveRail> m_nextRails;
    std::vector<char> m_matches;      // per rail: does it end in the current commit
    std::vector<Slot> m_slots;
    std::vector<ParentLink> m_links;
    std::vector<int> m_compactedIndex;  // per slot: its lane in the next row, -1 when empty
    std::vector<GraphEdge> m_topEdges;
    std::vector<GraphEdge> m_bottomEdges;
    EdgeListPool m_edgeLists;
    ColorCounter m_colors;
};

} // namespace

QList<Commit> computeDAGLanes(QList<Commit> commits) {
    LaneLayout layout;
    for (Commit& commit : commits) commit.graph = layout.layOut(commit);
    return commits;
}

} // namespace GitParsers
