/*
 * Draws one history row's slice of the commit graph, and works out how wide the graph column is
 * and how closely its lanes lie. paint() works from back to front: the edges of the top half,
 * those of the bottom half, the halo, the dot, and last the chevron for lanes past the column.
 * Sizing and painting both rest on laneX and columnWidth, so a cell must be given the spacing its
 * column was sized with.
 */
#include "UI/History/CommitGraphCell.h"

#include "Core/Models/KelvoTheme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

bool isHead(const Commit& commit) {
    return std::any_of(commit.refBadges.cbegin(), commit.refBadges.cend(),
                       [](const CommitRefBadge& badge) { return badge.kind == CommitRefBadge::Kind::head; });
}

}  // namespace

// Only a reference to the commit is kept, so the commit must outlive the cell.
CommitGraphCell::CommitGraphCell(const Commit& commit, int totalLanes, bool isSelected, qreal spacing)
    : m_commit(commit), m_totalLanes(std::max(totalLanes, 1)), m_isSelected(isSelected), m_spacing(spacing) {}

qreal CommitGraphCell::columnWidth(int lanes, qreal spacing) {
    return (std::max(lanes, 1) - 1) * spacing + 14 + 14;
}

qreal CommitGraphCell::fittedLaneSpacing(int lanes, qreal rowWidth) {
    if (lanes <= 1 || columnWidth(lanes) <= rowWidth * maximumRowShare) return laneSpacing;
    // Solves columnWidth for the spacing: ten lanes in a row 400 wide may take 120, so (120 − 28)
    // / 9 gives about 10.2. In a row 200 wide the result of about 3.6 is raised to 6, and the
    // column is then 82 wide, more than its share of 60.
    const qreal fitted = (rowWidth * maximumRowShare - columnWidth(1)) / (lanes - 1);
    return std::clamp(fitted, minimumLaneSpacing, laneSpacing);
}

void CommitGraphCell::paint(QPainter& painter, const QRectF& column, const QColor& background) const {
    painter.save();
    // The clip comes before the translation because the column is given in the caller's
    // coordinates. Its width follows from the lane count, not from column.width(), and a clip the
    // caller had set stays in force.
    painter.setClipRect(QRectF(column.topLeft(), QSizeF(columnWidth(m_totalLanes, m_spacing), column.height())),
                        Qt::IntersectClip);
    painter.translate(column.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal height = column.height();
    const qreal middle = 0.5 * height;
    const RowEdges edges = m_commit.graph.edges();
    paintHalf(painter, edges.top, 0, middle);
    paintHalf(painter, edges.bottom, middle, height);

    const QPointF centre(laneX(m_commit.graph.lane, m_spacing), middle);
    const QColor color = KelvoTheme::laneColor(m_commit.graph.colorIndex);
    const bool head = isHead(m_commit);
    const qreal radius = head ? headDotRadius : dotRadius;
    painter.setPen(Qt::NoPen);
    if (head || m_isSelected) {
        // Selection decides the halo's opacity even on HEAD, which still keeps its larger dot.
        painter.setBrush(KelvoTheme::withOpacity(color, m_isSelected ? selectedHaloOpacity : headHaloOpacity));
        painter.drawEllipse(centre, haloRadius, haloRadius);
    }
    // The disc leaves a gap of background around the dot, over the edges' ends and the halo.
    painter.setBrush(background);
    painter.drawEllipse(centre, radius + backgroundDiscMargin, radius + backgroundDiscMargin);
    if (m_commit.parentSHAs.size() >= 2) {
        painter.setBrush(background);
        painter.drawEllipse(centre, radius, radius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, lineWidth));
        painter.drawEllipse(centre, radius, radius);
    } else {
        painter.setBrush(color);
        painter.drawEllipse(centre, radius, radius);
    }
    paintContinuation(painter, edges, middle);
    painter.restore();
}

std::optional<int> CommitGraphCell::colorPastColumn(const RowEdges& edges) const {
    // Lanes count from 0, so m_totalLanes is itself the first lane past the column. The commit's
    // own lane is tried first, then the top edges, then the bottom ones; the first hit gives the
    // colour.
    if (m_commit.graph.lane >= m_totalLanes) return m_commit.graph.colorIndex;
    for (const QList<GraphEdge>* half : {&edges.top, &edges.bottom}) {
        for (const GraphEdge& edge : *half) {
            if (std::max(edge.fromLane, edge.toLane) >= m_totalLanes) return edge.colorIndex;
        }
    }
    return std::nullopt;
}

void CommitGraphCell::paintContinuation(QPainter& painter, const RowEdges& edges, qreal middle) const {
    const std::optional<int> colorIndex = colorPastColumn(edges);
    if (!colorIndex) return;
    // In the padding after the last lane the column shows: a chevron pointing on, out of the column.
    const qreal tipX = columnWidth(m_totalLanes, m_spacing) - continuationInset;
    QPainterPath chevron({tipX - continuationHalfHeight, middle - continuationHalfHeight});
    chevron.lineTo(tipX, middle);
    chevron.lineTo(tipX - continuationHalfHeight, middle + continuationHalfHeight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(KelvoTheme::laneColor(*colorIndex), continuationLineWidth, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawPath(chevron);
}

void CommitGraphCell::paintHalf(QPainter& painter, const QList<GraphEdge>& edges, qreal yStart, qreal yEnd) const {
    painter.setBrush(Qt::NoBrush);
    const qreal dy = yEnd - yStart;
    // A curve stays between its two lanes, so an edge whose nearer lane lies past the column (and its line's
    // end cap) would be clipped away whole.
    const qreal columnEnd = columnWidth(m_totalLanes, m_spacing) + lineWidth;
    const auto outOfSight = [&](const GraphEdge& edge) {
        return laneX(std::min(edge.fromLane, edge.toLane), m_spacing) > columnEnd;
    };
    // Curves first, so a straight lane lies over any curve that crosses it.
    for (const GraphEdge& edge : edges) {
        if (edge.fromLane == edge.toLane || outOfSight(edge)) continue;
        const qreal fromX = laneX(edge.fromLane, m_spacing);
        const qreal toX = laneX(edge.toLane, m_spacing);
        QPainterPath path({fromX, yStart});
        // Each control point shares its x with one end, so the curve leaves and arrives vertically
        // and meets a straight lane without a kink. In a half 20 high they lie 11 and 9 below its
        // start.
        path.cubicTo(fromX, yStart + 0.55 * dy, toX, yStart + 0.45 * dy, toX, yEnd);
        painter.setPen(QPen(KelvoTheme::laneColor(edge.colorIndex), lineWidth, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPath(path);
    }
    for (const GraphEdge& edge : edges) {
        if (edge.fromLane != edge.toLane || outOfSight(edge)) continue;
        const qreal x = laneX(edge.fromLane, m_spacing);
        painter.setPen(QPen(KelvoTheme::laneColor(edge.colorIndex), lineWidth, Qt::SolidLine, Qt::FlatCap,
                            Qt::MiterJoin));
        // Flat caps stop exactly at the line's ends, so half a unit more at both makes the two
        // halves overlap in the middle and run past the row's edges, where the clip cuts them.
        // Without it antialiasing could leave faint seams along a lane.
        painter.drawLine(QPointF(x, yStart - 0.5), QPointF(x, yEnd + 0.5));
    }
}
