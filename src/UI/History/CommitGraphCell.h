#pragma once

#include "Core/Models/CommitModels.h"

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

// The lane graph of one history row: the lines entering from the row above, those leaving towards the
// row below, and the commit's dot (a ring for a merge), with a halo when the commit is HEAD or selected.
// Everything comes from the commit's precomputed layout; the cell never looks at other rows. The row's
// delegate paints it into the leading column of every row. Edges wholly past the column are not drawn.
//
// Lanes lie 15 apart while the column takes at most 30% of the row; a history with more lanes than
// that holds is drawn with its lanes closer together, so the subject and the meta line keep their room.
// Lanes past the column's last lane are cut at its edge; a row that touches one shows a chevron there, in
// that lane's colour, so the graph is seen to go on.
class CommitGraphCell {
public:
    static constexpr qreal laneSpacing = 15;
    static constexpr qreal minimumLaneSpacing = 6;
    static constexpr qreal maximumRowShare = 0.3;
    static constexpr qreal leadingPadding = 14;
    static constexpr qreal lineWidth = 2.2;
    static constexpr qreal dotRadius = 4.2;
    static constexpr qreal headDotRadius = 5.2;
    static constexpr qreal haloRadius = 9;
    static constexpr qreal selectedHaloOpacity = 0.34;
    static constexpr qreal headHaloOpacity = 0.24;
    static constexpr qreal backgroundDiscMargin = 1.6;
    static constexpr qreal continuationInset = 3;       // from the column's trailing edge to the chevron's tip
    static constexpr qreal continuationHalfHeight = 3.5;
    static constexpr qreal continuationLineWidth = 1.6;

    // Fewer than one lane counts as one.
    CommitGraphCell(const Commit& commit, int totalLanes, bool isSelected, qreal spacing = laneSpacing);

    int totalLanes() const { return m_totalLanes; }
    // (max(lanes, 1) − 1) × spacing + 14 + 14: at 15 apart one lane is 28 wide, ten 163.
    static qreal columnWidth(int lanes, qreal spacing = laneSpacing);
    static qreal laneX(int lane, qreal spacing = laneSpacing) { return lane * spacing + leadingPadding; }
    // The spacing of `lanes` lanes in a row `rowWidth` wide: 15 while the column fits its share of the row,
    // closer past it, and never closer than 6 (the lanes beyond the column are then cut off at its edge).
    static qreal fittedLaneSpacing(int lanes, qreal rowWidth);

    // Paints into `column`, whose height is the row's; `background` fills the gap around the dot. Nothing
    // is drawn outside the column, so lanes beyond its width never cover the row's text.
    void paint(QPainter& painter, const QRectF& column, const QColor& background) const;

private:
    void paintHalf(QPainter& painter, const QList<GraphEdge>& edges, qreal yStart, qreal yEnd) const;
    // The colour index of the first lane of the row past the column, if it has one.
    std::optional<int> colorPastColumn(const RowEdges& edges) const;
    void paintContinuation(QPainter& painter, const RowEdges& edges, qreal middle) const;

    const Commit& m_commit;
    int m_totalLanes;
    bool m_isSelected;
    qreal m_spacing;
};
