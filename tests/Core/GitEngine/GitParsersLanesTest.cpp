#include "Core/GitEngine/GitParsers+Lanes.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include <climits>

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
        EXPECT_EQ(graph.topEdges, row.topEdges);
        EXPECT_EQ(graph.bottomEdges, row.bottomEdges);
        EXPECT_EQ(graph.maxLane, row.maxLane);
    }
}

// What the drawing relies on, for any list: each row's bottom edges end where the next row's top edges
// start, lines never move right, colours are never negative and maxLane covers the whole row.
void expectDrawableGraph(const QList<Commit>& commits) {
    for (qsizetype index = 0; index < commits.size(); ++index) {
        const CommitGraphLayout& graph = commits[index].graph;
        SCOPED_TRACE("row " + std::to_string(index));
        EXPECT_GE(graph.colorIndex, 0);
        int maxLane = graph.lane;
        for (const GraphEdge& edge : graph.topEdges + graph.bottomEdges) {
            EXPECT_GE(edge.colorIndex, 0);
            EXPECT_GE(std::min(edge.fromLane, edge.toLane), 0);
            maxLane = std::max({maxLane, edge.fromLane, edge.toLane});
        }
        EXPECT_EQ(graph.maxLane, maxLane);
        for (qsizetype edge = 0; edge < graph.topEdges.size(); ++edge) EXPECT_EQ(graph.topEdges[edge].fromLane, edge);
        for (const GraphEdge& edge : graph.bottomEdges) {
            if (edge.fromLane != graph.lane) {
                EXPECT_LE(edge.toLane, edge.fromLane);
            }
        }
        if (index + 1 < commits.size()) {
            QSet<int> bottomEnds;
            for (const GraphEdge& edge : graph.bottomEdges) bottomEnds.insert(edge.toLane);
            QSet<int> nextTopStarts;
            for (const GraphEdge& edge : commits[index + 1].graph.topEdges) nextTopStarts.insert(edge.fromLane);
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
    EXPECT_EQ(merge.bottomEdges, (QList<GraphEdge>{{0, 0, 0}, {1, 0, 1}, {1, 1, 2}}));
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
    EXPECT_EQ(commits[3].graph.bottomEdges, (QList<GraphEdge>{{0, 0, 0}, {2, 1, 2}}));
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
    EXPECT_TRUE(commits.back().graph.bottomEdges.isEmpty());  // the single root closes the last line
}

TEST(CommitGraphLanes, DegenerateInputKeepsTheGraphDrawable) {
    // Not what git prints, but a layout must survive it: a commit listed twice, its own parent, a parent
    // named twice, an empty hash.
    const auto commits = GitParsers::computeDAGLanes({commitOf("A", {"A", "B", "B"}), commitOf("A", {"B"}),
                                                      commitOf("", {"", ""}), commitOf("B"), commitOf("B", {"A"})});
    ASSERT_EQ(commits.size(), 5);
    expectDrawableGraph(commits);
}
