#include "Core/GitEngine/GitParsers+Lanes.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace {

Commit commitOf(const QString& sha, const QStringList& parents = {}) {
    Commit commit;
    commit.sha = sha;
    commit.parentSHAs = parents;
    return commit;
}

struct ExpectedRow {
    int lane;
    int colorIndex;
    QList<GraphEdge> topEdges;
    QList<GraphEdge> bottomEdges;
    int maxLane;
};

void expectRows(const QList<Commit>& commits, const QList<ExpectedRow>& rows) {
    ASSERT_EQ(commits.size(), rows.size());
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const CommitGraphLayout& graph = commits[index].graph;
        const ExpectedRow& row = rows[index];
        SCOPED_TRACE(commits[index].sha.toStdString());
        EXPECT_EQ(graph.lane, row.lane);
        EXPECT_EQ(graph.colorIndex, row.colorIndex);
        EXPECT_EQ(graph.edges().top, row.topEdges);
        EXPECT_EQ(graph.edges().bottom, row.bottomEdges);
        EXPECT_EQ(graph.maxLane, row.maxLane);
    }
}

// What the drawing relies on, for any list: each row's bottom edges end where the next row's top edges
// start, lines never move right, colours are never negative and maxLane covers the whole row.
void expectDrawableGraph(const QList<Commit>& commits) {
    for (qsizetype index = 0; index < commits.size(); ++index) {
        const CommitGraphLayout& graph = commits[index].graph;
        const RowEdges edges = graph.edges();
        SCOPED_TRACE("row " + std::to_string(index));
        EXPECT_GE(graph.colorIndex, 0);
        int maxLane = graph.lane;
        for (const GraphEdge& edge : edges.top + edges.bottom) {
            EXPECT_GE(edge.colorIndex, 0);
            EXPECT_GE(std::min(edge.fromLane, edge.toLane), 0);
            maxLane = std::max({maxLane, edge.fromLane, edge.toLane});
        }
        EXPECT_EQ(graph.maxLane, maxLane);
        for (qsizetype edge = 0; edge < edges.top.size(); ++edge) EXPECT_EQ(edges.top[edge].fromLane, edge);
        for (const GraphEdge& edge : edges.bottom) {
            if (edge.fromLane != graph.lane) {
                EXPECT_LE(edge.toLane, edge.fromLane);
            }
        }
        if (index + 1 < commits.size()) {
            QSet<int> bottomEnds;
            for (const GraphEdge& edge : edges.bottom) bottomEnds.insert(edge.toLane);
            QSet<int> nextTopStarts;
            for (const GraphEdge& edge : commits[index + 1].graph.edges().top) nextTopStarts.insert(edge.fromLane);
            EXPECT_EQ(bottomEnds, nextTopStarts);
        }
    }
}

} // namespace

TEST(CommitGraphLanes, EmptyListStaysEmpty) {
    EXPECT_TRUE(GitParsers::computeDAGLanes({}).isEmpty());
}

TEST(CommitGraphLanes, LinearHistoryStaysInLaneZero) {
    const auto commits = GitParsers::computeDAGLanes({commitOf("C", {"B"}), commitOf("B", {"A"}), commitOf("A")});
    expectRows(commits, {{0, 0, {}, {{0, 0, 0}}, 0},
                         {0, 0, {{0, 0, 0}}, {{0, 0, 0}}, 0},
                         {0, 0, {{0, 0, 0}}, {}, 0}});
}

TEST(CommitGraphLanes, MergeWithTwoSidesMeetsInTheBaseWithTheMovedRailsColour) {
    const auto commits = GitParsers::computeDAGLanes(
        {commitOf("M", {"P1", "P2"}), commitOf("P2", {"Base"}), commitOf("P1", {"Base"}), commitOf("Base")});
    expectRows(commits, {{0, 0, {}, {{0, 0, 0}, {0, 1, 1}}, 1},
                         {1, 1, {{0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {1, 1, 1}}, 1},
                         {0, 0, {{0, 0, 0}, {1, 1, 1}}, {{1, 0, 1}, {0, 0, 0}}, 1},
                         {0, 1, {{0, 0, 1}}, {}, 0}});
}

TEST(CommitGraphLanes, TwoTipsWithOneParentJoinInTheLowerLane) {
    const auto commits = GitParsers::computeDAGLanes({commitOf("X", {"B"}), commitOf("Y", {"B"}), commitOf("B")});
    expectRows(commits, {{0, 0, {}, {{0, 0, 0}}, 0},
                         {1, 1, {{0, 0, 0}}, {{0, 0, 0}, {1, 0, 1}}, 1},
                         {0, 0, {{0, 0, 0}}, {}, 0}});
}

TEST(CommitGraphLanes, OctopusMergeOpensOneRailPerParent) {
    const auto commits = GitParsers::computeDAGLanes(
        {commitOf("O", {"A", "B", "C"}), commitOf("A"), commitOf("B"), commitOf("C")});
    expectRows(commits, {{0, 0, {}, {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}}, 2},
                         {0, 0, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{1, 0, 1}, {2, 1, 2}}, 2},
                         {0, 1, {{0, 0, 1}, {1, 1, 2}}, {{1, 0, 2}}, 1},
                         {0, 2, {{0, 0, 2}}, {}, 0}});
}

TEST(CommitGraphLanes, OctopusParentAlreadyWaitedForJoinsThatRail) {
    // Two open lines wait for B and D; the octopus reuses them and opens new lines only for A (its own
    // lane) and C (no free lane left, so the right end).
    const auto commits = GitParsers::computeDAGLanes({commitOf("T1", {"B"}), commitOf("T2", {"D"}),
                                                      commitOf("O", {"A", "B", "C", "D"})});
    expectRows(commits, {{0, 0, {}, {{0, 0, 0}}, 0},
                         {1, 1, {{0, 0, 0}}, {{0, 0, 0}, {1, 1, 1}}, 1},
                         {2, 2, {{0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {2, 0, 0}, {2, 3, 3}, {2, 1, 1}}, 3}});
}

TEST(CommitGraphLanes, FirstParentJoiningAnotherLineFreesTheLaneForTheSecondParent) {
    const auto commits = GitParsers::computeDAGLanes(
        {commitOf("X", {"P"}), commitOf("M", {"P", "Q"}), commitOf("P"), commitOf("Q")});
    const CommitGraphLayout& merge = commits[1].graph;
    EXPECT_EQ(merge.lane, 1);
    EXPECT_EQ(merge.colorIndex, 1);
    EXPECT_EQ(merge.edges().bottom, (QList<GraphEdge>{{0, 0, 0}, {1, 0, 1}, {1, 1, 2}}));
    EXPECT_EQ(commits[2].graph.lane, 0);
    EXPECT_EQ(commits[3].graph.colorIndex, 2);
    expectDrawableGraph(commits);
}

TEST(CommitGraphLanes, LineToAParentOutsideTheListStaysOpen) {
    const auto single = GitParsers::computeDAGLanes({commitOf("C", {"missing"})});
    expectRows(single, {{0, 0, {}, {{0, 0, 0}}, 0}});

    const auto commits = GitParsers::computeDAGLanes(
        {commitOf("C", {"missing"}), commitOf("D", {"E"}), commitOf("E")});
    expectRows(commits, {{0, 0, {}, {{0, 0, 0}}, 0},
                         {1, 1, {{0, 0, 0}}, {{0, 0, 0}, {1, 1, 1}}, 1},
                         {1, 1, {{0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}}, 1}});
}

TEST(CommitGraphLanes, ClosedLanesLetLinesOnTheRightMoveLeft) {
    // Three branch tips whose lines wait side by side; when the second line's commit (a root) closes it,
    // the lines right of it bend one lane left.
    const auto commits = GitParsers::computeDAGLanes({commitOf("A", {"a"}), commitOf("B", {"b"}),
                                                      commitOf("C", {"c"}), commitOf("b"), commitOf("c")});
    EXPECT_EQ(commits[3].graph.edges().bottom, (QList<GraphEdge>{{0, 0, 0}, {2, 1, 2}}));
    EXPECT_EQ(commits[4].graph.lane, 1);
    EXPECT_EQ(commits[4].graph.colorIndex, 2);
    expectDrawableGraph(commits);
}

TEST(CommitGraphLanes, ManyParallelBranchesStayDrawable) {
    // A random history with up to 40 lines open at once, merges and octopus merges included, listed newest
    // first; the same seed gives the same history.
    QRandomGenerator random(20240501);
    QList<Commit> oldestFirst;
    QStringList tips;
    for (int index = 0; index < 3000; ++index) {
        const QString sha = QString::number(index);
        QStringList parents;
        const int pick = int(random.bounded(100));
        if (tips.isEmpty() || (pick < 8 && tips.size() < 40)) {
            if (!tips.isEmpty()) parents.append(tips[random.bounded(int(tips.size()))]);
            tips.append(sha);
        } else {
            int tip = int(random.bounded(int(tips.size())));
            parents.append(tips[tip]);
            tips[tip] = sha;
            const int merged = pick < 12 ? 1 : pick < 13 ? 3 : 0;
            for (int count = 0; count < merged && tips.size() > 1; ++count) {
                const int other = int(random.bounded(int(tips.size())));
                if (other == tip || parents.contains(tips[other])) continue;
                parents.append(tips[other]);
                tips.removeAt(other);
                if (other < tip) --tip;
            }
        }
        oldestFirst.append(commitOf(sha, parents));
    }
    QList<Commit> newestFirst(oldestFirst.crbegin(), oldestFirst.crend());

    const auto commits = GitParsers::computeDAGLanes(newestFirst);
    ASSERT_EQ(commits.size(), newestFirst.size());
    int widest = 0;
    for (qsizetype index = 0; index < commits.size(); ++index) {
        EXPECT_EQ(commits[index].sha, newestFirst[index].sha);
        EXPECT_EQ(commits[index].parentSHAs, newestFirst[index].parentSHAs);
        widest = std::max(widest, commits[index].graph.maxLane);
    }
    EXPECT_GE(widest, 20);
    expectDrawableGraph(commits);
    EXPECT_TRUE(commits.back().graph.edges().bottom.isEmpty());  // the single root closes the last line
}

TEST(CommitGraphLanes, DegenerateInputKeepsTheGraphDrawable) {
    // Not what git prints, but a layout must survive it: a commit listed twice, its own parent, a parent
    // named twice, an empty hash.
    const auto commits = GitParsers::computeDAGLanes({commitOf("A", {"A", "B", "B"}), commitOf("A", {"B"}),
                                                      commitOf("", {"", ""}), commitOf("B"), commitOf("B", {"A"})});
    ASSERT_EQ(commits.size(), 5);
    expectDrawableGraph(commits);
}

// A history's rows keep only what changes at each row and derive their edges when drawn. These tests hold
// every derived row to a plain layout that builds every row's edges outright, scanning every open line.

namespace plainLaneLayout {

struct Line {
    QString expectedSHA;
    int colorIndex = 0;
};

struct Row {
    int lane = 0;
    int colorIndex = 0;
    RowEdges edges;
    int maxLane = 0;
};

// Each row from the lines open above it and the commit's parents, every line looked at on every row.
QList<Row> layOut(const QList<Commit>& commits) {
    QList<Row> rows;
    std::vector<Line> lines;
    int nextColor = 0;
    for (const Commit& commit : commits) {
        const int lineCount = int(lines.size());
        std::vector<bool> ends(lines.size(), false);
        int lane = -1;
        for (int index = 0; index < lineCount; ++index) {
            if (lines[size_t(index)].expectedSHA != commit.sha) continue;
            ends[size_t(index)] = true;
            if (lane < 0) lane = index;
        }
        const int color = lane >= 0 ? lines[size_t(lane)].colorIndex : nextColor++;
        if (lane < 0) lane = lineCount;
        Row row{.lane = lane, .colorIndex = color, .edges = {}, .maxLane = 0};
        for (int index = 0; index < lineCount; ++index)
            row.edges.top.append({index, ends[size_t(index)] ? lane : index, lines[size_t(index)].colorIndex});

        std::vector<std::optional<Line>> working(size_t(std::max(lineCount, lane + 1)));
        for (int index = 0; index < lineCount; ++index)
            if (!ends[size_t(index)]) working[size_t(index)] = lines[size_t(index)];
        std::vector<std::pair<int, int>> links;  // slot, colour
        for (qsizetype parent = 0; parent < commit.parentSHAs.size(); ++parent) {
            const QString& sha = commit.parentSHAs[parent];
            int target = -1;
            if (parent == 0) {
                for (int index = 0; index < lineCount && target < 0; ++index)
                    if (!ends[size_t(index)] && lines[size_t(index)].expectedSHA == sha) target = index;
                if (target < 0) {
                    target = lane;
                    working[size_t(lane)] = Line{sha, color};
                }
                links.emplace_back(target, color);
                continue;
            }
            for (size_t index = 0; index < working.size() && target < 0; ++index)
                if (working[index] && working[index]->expectedSHA == sha) target = int(index);
            if (target >= 0) {
                links.emplace_back(target, working[size_t(target)]->colorIndex);
                continue;
            }
            for (size_t index = size_t(lane) + 1; index < working.size() && target < 0; ++index)
                if (!working[index]) target = int(index);
            for (size_t index = 0; index < working.size() && target < 0; ++index)
                if (!working[index]) target = int(index);
            if (target < 0) {
                target = int(working.size());
                working.emplace_back();
            }
            working[size_t(target)] = Line{sha, nextColor++};
            links.emplace_back(target, working[size_t(target)]->colorIndex);
        }

        std::vector<int> compacted(working.size(), -1);
        std::vector<Line> next;
        for (size_t index = 0; index < working.size(); ++index) {
            if (!working[index]) continue;
            compacted[index] = int(next.size());
            next.push_back(*working[index]);
        }
        for (int index = 0; index < lineCount; ++index)
            if (!ends[size_t(index)])
                row.edges.bottom.append({index, compacted[size_t(index)], lines[size_t(index)].colorIndex});
        for (const auto& [slot, linkColor] : links) row.edges.bottom.append({lane, compacted[size_t(slot)], linkColor});

        row.maxLane = lane;
        for (const GraphEdge& edge : row.edges.top + row.edges.bottom)
            row.maxLane = std::max({row.maxLane, edge.fromLane, edge.toLane});
        rows.append(row);
        lines = std::move(next);
    }
    return rows;
}

}  // namespace plainLaneLayout

namespace {

// How a generated history grows, oldest commit first; all chances are in percent per commit.
struct HistoryShape {
    const char* name;
    int commits;
    int openBranches;   // at most this many branches grow side by side
    int forkChance;     // a new branch from some earlier commit
    int mergeChance;    // a branch merged into another
    int octopusChance;  // two to eleven branches merged at once
    int rootChance;     // a commit without parents
    int cutPercent = 0;      // the oldest commits left out of the list, so their children wait for them
    int swapChance = 0;      // neighbours listed the wrong way round, as no git order lists them
    bool oddHashes = false;  // commits listed twice, their own parents, parents named twice, empty hashes
};

QList<Commit> generatedHistory(const HistoryShape& shape, quint32 seed) {
    QRandomGenerator random(seed);
    const auto chance = [&](int percent) { return int(random.bounded(100)) < percent; };
    QList<Commit> oldestFirst;
    QStringList tips;
    for (int index = 0; index < shape.commits; ++index) {
        Commit commit{.sha = QStringLiteral("%1").arg(index, 8, 16, QLatin1Char('0')).repeated(5)};
        if (tips.isEmpty() || chance(shape.rootChance)) {
            tips.append(commit.sha);
        } else if (chance(shape.forkChance) && tips.size() < shape.openBranches) {
            commit.parentSHAs = {oldestFirst[random.bounded(int(oldestFirst.size()))].sha};
            tips.append(commit.sha);
        } else {
            const int tip = int(random.bounded(int(tips.size())));
            commit.parentSHAs = {tips[tip]};
            tips[tip] = commit.sha;
            const int merged = chance(shape.octopusChance) ? 2 + int(random.bounded(10))
                               : chance(shape.mergeChance) ? 1 : 0;
            for (int count = 0; count < merged && tips.size() > 1; ++count) {
                const int other = int(random.bounded(int(tips.size())));
                if (tips[other] == commit.sha || commit.parentSHAs.contains(tips[other])) continue;
                commit.parentSHAs.append(tips[other]);
                tips.removeAt(other);
            }
        }
        if (shape.oddHashes && chance(3)) commit.parentSHAs.append(commit.sha);
        if (shape.oddHashes && chance(3) && !commit.parentSHAs.isEmpty())
            commit.parentSHAs.append(commit.parentSHAs.front());
        if (shape.oddHashes && chance(2)) commit.parentSHAs.prepend(QString());
        oldestFirst.append(commit);
        if (shape.oddHashes && chance(2)) oldestFirst.append(commit);
        if (shape.oddHashes && chance(1)) oldestFirst.append(Commit{.parentSHAs = {QString()}});
    }
    QList<Commit> newestFirst(oldestFirst.crbegin(), oldestFirst.crend());
    newestFirst.resize(newestFirst.size() - newestFirst.size() * shape.cutPercent / 100);
    for (qsizetype index = 0; index + 1 < newestFirst.size(); ++index)
        if (chance(shape.swapChance)) std::swap(newestFirst[index], newestFirst[index + 1]);
    return newestFirst;
}

// Every `step`-th row (and the last) of the laid-out history, as drawn, against the plain layout. Returns
// the widest lane.
int expectRowsOfThePlainLayout(const QList<Commit>& listed, int step = 1) {
    const QList<plainLaneLayout::Row> expected = plainLaneLayout::layOut(listed);
    const QList<Commit> laidOut = GitParsers::computeDAGLanes(listed);
    EXPECT_EQ(laidOut.size(), expected.size());
    int widest = 0;
    for (qsizetype index = 0; index < std::min(laidOut.size(), expected.size()); ++index) {
        if (index % step != 0 && index + 1 != laidOut.size()) continue;
        const CommitGraphLayout& graph = laidOut[index].graph;
        const plainLaneLayout::Row& row = expected[index];
        widest = std::max(widest, row.maxLane);
        const bool same = graph.lane == row.lane && graph.colorIndex == row.colorIndex &&
                          graph.maxLane == row.maxLane && graph.edges() == row.edges;
        EXPECT_TRUE(same) << "row " << index << ": lane " << graph.lane << " for " << row.lane << ", colour "
                          << graph.colorIndex << " for " << row.colorIndex << ", maxLane " << graph.maxLane
                          << " for " << row.maxLane << ", " << graph.edges().top.size() << "+"
                          << graph.edges().bottom.size() << " edges for " << row.edges.top.size() << "+"
                          << row.edges.bottom.size();
        if (!same) break;
    }
    return widest;
}

}  // namespace

TEST(CommitGraphReplay, EveryRowDrawsWhatThePlainLayoutGives) {
    const HistoryShape shapes[] = {
        {"merges and forks", 1000, 40, 8, 10, 1, 0},
        {"octopus merges of up to a dozen branches", 600, 60, 15, 5, 8, 0},
        {"hundreds of branches open at once", 1000, 300, 35, 6, 1, 0},
        {"many roots", 600, 30, 8, 10, 1, 6},
        {"the oldest commits cut off", 800, 40, 10, 10, 2, 1, 30},
        {"commits listed out of order", 600, 30, 10, 10, 2, 1, 0, 10},
        {"odd hashes", 600, 30, 10, 10, 2, 1, 10, 5, true},
    };
    for (const HistoryShape& shape : shapes) {
        for (quint32 seed : {1u, 2u}) {
            SCOPED_TRACE(std::string(shape.name) + ", seed " + std::to_string(seed));
            expectRowsOfThePlainLayout(generatedHistory(shape, seed));
        }
    }
}

// Past a thousand lines the snapshots lie further apart than every 64 rows; rows between them still replay
// to the same edges. Tips whose parents were cut off hold their lines open beside a history that merges.
TEST(CommitGraphReplay, AGraphOverAThousandLanesWideDrawsWhatThePlainLayoutGives) {
    QList<Commit> listed = generatedHistory({"merges and forks", 400, 40, 8, 10, 1, 0}, 11);
    QRandomGenerator random(12);
    for (int tip = 0; tip < 1080; ++tip)
        listed.insert(random.bounded(int(listed.size()) / 2),
                      Commit{.sha = "tip" + QString::number(tip), .parentSHAs = {"cut" + QString::number(tip)}});
    EXPECT_GT(expectRowsOfThePlainLayout(listed, 5), 1040);
}
