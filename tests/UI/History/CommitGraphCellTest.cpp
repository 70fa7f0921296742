/*
 * Paints single graph cells into an off-screen image and checks chosen pixels against the expected
 * lane colours. A commit is built on a lane, given badges, parents or edges, passed through
 * `paintCell`, and read back with `pixelColor`. White is both the page and the cell's background,
 * so blank spots are compared exactly, while drawn parts go through `near`, whose tolerance leaves
 * room for antialiased edges.
 */
#include <gtest/gtest.h>

#include "Core/Models/KelvoTheme.h"
#include "UI/History/CommitGraphCell.h"
#include "support/DrawnGraphRow.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

constexpr int rowHeight = 70;
constexpr qreal middle = rowHeight / 2.0;

// The cell painted on white, in an image wider than any column.
QImage paintCell(const Commit& commit, int totalLanes, bool isSelected) {
    QImage image(260, rowHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    CommitGraphCell(commit, totalLanes, isSelected).paint(painter, QRectF(0, 0, 260, rowHeight), Qt::white);
    return image;
}

// `color` at `opacity` over white.
QColor overWhite(const QColor& color, qreal opacity) {
    // Each channel is a weighted mean with white: a channel of 0 at opacity 0.34 gives 255 * 0.66
    // = 168.3, rounded to 168.
    const auto mix = [opacity](int channel) { return int(std::lround(255 * (1 - opacity) + channel * opacity)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

bool near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(const QColor& color) { return color.name().toStdString(); }

// `colorIndex` is set apart from the lane, so a test can tell a colour taken from the index from
// one taken from the lane number.
Commit commitOnLane(int lane, int colorIndex = 0) {
    Commit commit{.sha = "abc"};
    commit.graph.lane = lane;
    commit.graph.colorIndex = colorIndex;
    return commit;
}

const CommitRefBadge headBadge{.name = "HEAD", .kind = CommitRefBadge::Kind::head};

}  // namespace

TEST(CommitGraphCell, ColumnsGrowFifteenPerLaneFromTwentyEight) {
    struct Case {
        int lanes;
        qreal width;
    };
    // Below one lane the count is raised to 1, so -2, 0 and 1 share the width 28. From there the
    // width is 28 + 15 * (lanes - 1): 3 lanes give 58 and 10 give 163.
    for (const Case& c : {Case{-2, 28}, Case{0, 28}, Case{1, 28}, Case{2, 43}, Case{3, 58}, Case{10, 163}}) {
        EXPECT_EQ(CommitGraphCell::columnWidth(c.lanes), c.width) << c.lanes;
        EXPECT_EQ(CommitGraphCell(Commit{}, c.lanes, false).totalLanes(), std::max(c.lanes, 1)) << c.lanes;
    }
}

TEST(CommitGraphCell, DotRadiusAndHaloFollowHeadAndSelection) {
    const QColor lane = KelvoTheme::laneColor(0);
    struct Case {
        const char* name;
        bool isHead;
        bool isSelected;
        bool colouredAtFive;      // inside a 5.2 dot, outside a 4.2 one (with its gap)
        std::optional<qreal> halo; // opacity seen at 7.8 from the centre
    };
    // Being HEAD enlarges the dot; selection leaves its size alone. Both give a halo, and where
    // they meet the selection's 0.34 replaces 0.24 rather than adding to it.
    for (const Case& c : {Case{"plain", false, false, false, std::nullopt},
                          Case{"selected", false, true, false, 0.34},
                          Case{"head", true, false, true, 0.24},
                          Case{"head and selected", true, true, true, 0.34}}) {
        Commit commit = commitOnLane(0);
        // A branch called "HEAD" is no HEAD; only the kind counts.
        commit.refBadges = {CommitRefBadge{.name = "HEAD", .kind = CommitRefBadge::Kind::localBranch}};
        if (c.isHead) commit.refBadges.append(headBadge);
        const QImage image = paintCell(commit, 1, c.isSelected);

        EXPECT_TRUE(near(image.pixelColor(14, int(middle)), lane)) << c.name;
        // The sample falls on column 18, which spans 4 to 5 from the centre at 14. That pixel may
        // be partly covered, hence the wide tolerance of 40.
        const QColor atFive = image.pixelColor(int(14 + 4.9), int(middle));
        EXPECT_EQ(near(atFive, lane, 40), c.colouredAtFive) << c.name << " " << describe(atFive);
        const QColor halo = image.pixelColor(14, int(middle - 7.8));
        const QColor expected = c.halo ? overWhite(lane, *c.halo) : QColor(Qt::white);
        EXPECT_TRUE(near(halo, expected, 10)) << c.name << " " << describe(halo) << " vs " << describe(expected);
    }
}

TEST(CommitGraphCell, AMergeIsARingAroundTheBackground) {
    // Lane 1 with colour index 2 shows that the ring's colour comes from the index; the two
    // parents are what make the commit a merge.
    Commit merge = commitOnLane(1, 2);
    merge.parentSHAs = {"p1", "p2"};
    const QImage image = paintCell(merge, 2, false);
    const qreal x = CommitGraphCell::laneX(1);
    EXPECT_EQ(image.pixelColor(int(x), int(middle)), QColor(Qt::white)) << "hollow";
    EXPECT_TRUE(near(image.pixelColor(int(x + 4.2), int(middle)), KelvoTheme::laneColor(2), 60))
        << describe(image.pixelColor(int(x + 4.2), int(middle)));
}

TEST(CommitGraphCell, EdgesRunThroughTheirHalvesInTheirLaneColour) {
    Commit commit = commitOnLane(0);
    // The first list holds edges of the upper half, the second those of the lower half. An index
    // of -1 falls back on the colour of the edge's lane, here lane 1.
    drawEdges(commit.graph, {GraphEdge{.fromLane = 1, .toLane = 1, .colorIndex = -1}},  // mirrored: lane colour 1
              {GraphEdge{.fromLane = 0, .toLane = 2, .colorIndex = 3}});
    const QImage image = paintCell(commit, 3, false);

    EXPECT_TRUE(near(image.pixelColor(int(CommitGraphCell::laneX(1)), 2), KelvoTheme::laneColor(1)))
        << "a straight edge reaches the row's top";
    EXPECT_TRUE(near(image.pixelColor(int(CommitGraphCell::laneX(1)), int(middle) - 2), KelvoTheme::laneColor(1)));
    // The edge from lane 0 to lane 2 also crosses lane 1's x, but by row 67 it has gone past, so
    // white here shows that the straight edge did not run on to the bottom.
    EXPECT_EQ(image.pixelColor(int(CommitGraphCell::laneX(1)), rowHeight - 3), QColor(Qt::white))
        << "the straight edge belongs to the upper half only";
    EXPECT_TRUE(near(image.pixelColor(int(CommitGraphCell::laneX(2)), rowHeight - 1), KelvoTheme::laneColor(3), 40))
        << "a crossing edge arrives upright in its target lane";
}

TEST(CommitGraphCell, NothingIsDrawnBeyondTheColumn) {
    // Lanes 12 and 14 both lie past a column of 10 lanes, and selection adds a halo, so dot, halo
    // and edge would all spill over if the cell did not keep to its column.
    Commit crowded = commitOnLane(12);
    drawEdges(crowded.graph, {GraphEdge{.fromLane = 14, .toLane = 14, .colorIndex = 0}});
    const QImage image = paintCell(crowded, 10, true);
    for (int x = int(CommitGraphCell::columnWidth(10)); x < image.width(); ++x) {
        for (int y = 0; y < rowHeight; y += 3) {
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << "painted over the row's text at " << x << "," << y;
        }
    }
}

// A lane past the column is cut at its edge; the padding after the last lane shows, in that lane's colour,
// that the graph goes on. A row whose lanes all lie inside leaves the padding blank.
TEST(CommitGraphCell, ALanePastTheColumnIsMarkedAtItsEdge) {
    struct Case {
        const char* name;
        Commit commit;
        std::optional<int> markedColour;
    };
    // The edge colours 5 and 4 differ from the visible dots' colour 0, so a match in the padding
    // cannot come from the dot.
    Commit passingBy = commitOnLane(2);
    drawEdges(passingBy.graph, {}, {GraphEdge{.fromLane = 12, .toLane = 12, .colorIndex = 5}});
    Commit mergingIn = commitOnLane(1);
    drawEdges(mergingIn.graph, {GraphEdge{.fromLane = 11, .toLane = 1, .colorIndex = 4}});
    Commit inside = commitOnLane(9);
    drawEdges(inside.graph, {GraphEdge{.fromLane = 9, .toLane = 9, .colorIndex = 2}});
    const QList<Case> cases{{"a lane passing by out of sight", passingBy, 5},
                            {"a merge from a lane out of sight", mergingIn, 4},
                            {"the dot's own lane out of sight", commitOnLane(13, 6), 6},
                            {"every lane inside", inside, std::nullopt}};
    constexpr int lanes = 10;
    // Right of the last lane's dot and halo, up to the column's edge, around the row's middle (where a curve
    // from a lane out of sight has long come in).
    const int from = int(std::ceil(CommitGraphCell::laneX(lanes - 1) + CommitGraphCell::haloRadius));
    const int to = int(CommitGraphCell::columnWidth(lanes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = paintCell(c.commit, lanes, false);
        bool marked = false;
        bool blank = true;
        for (int x = from; x < to; ++x) {
            // Rows 29 to 41 take in both halves, since the passing edge lies in the lower one and
            // the merging edge in the upper one.
            for (int y = int(middle) - 6; y <= int(middle) + 6; ++y) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel != QColor(Qt::white)) blank = false;
                if (c.markedColour && near(pixel, KelvoTheme::laneColor(*c.markedColour), 40)) marked = true;
            }
        }
        if (c.markedColour) {
            EXPECT_TRUE(marked) << "no sign that the lanes go on";
        } else {
            EXPECT_TRUE(blank) << "a sign with no lane past the column";
        }
    }
}
