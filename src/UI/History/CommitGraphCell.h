#pragma once

#include "Core/Models/CommitModels.h"

#include <QColor>
#include <QRectF>

class QPainter;

// The lane graph of one history row: the lines entering from the row above, those leaving towards the
// row below, and the commit's dot (a ring for a merge), with a halo when the commit is HEAD or selected.
// Everything comes from the commit's precomputed layout; the cell never looks at other rows. The row's
// delegate paints it into the leading column of every row.
class CommitGraphCell {
public:
    static constexpr qreal laneSpacing = 15;
    static constexpr qreal leadingPadding = 14;
    static constexpr qreal lineWidth = 2.2;
    static constexpr qreal dotRadius = 4.2;
    static constexpr qreal headDotRadius = 5.2;
    static constexpr qreal haloRadius = 9;
    static constexpr qreal selectedHaloOpacity = 0.34;
    static constexpr qreal headHaloOpacity = 0.24;
    static constexpr qreal backgroundDiscMargin = 1.6;

    // Fewer than one lane counts as one.
    CommitGraphCell(const Commit& commit, int totalLanes, bool isSelected);

    int totalLanes() const { return m_totalLanes; }
    // (max(lanes, 1) − 1) × 15 + 14 + 14: one lane is 28 wide, ten 163.
    static qreal columnWidth(int lanes);
    static qreal laneX(int lane) { return lane * laneSpacing + leadingPadding; }

    // Paints into `column`, whose height is the row's; `background` fills the gap around the dot. Nothing
    // is drawn outside the column, so lanes beyond its width never cover the row's text.
    void paint(QPainter& painter, const QRectF& column, const QColor& background) const;

private:
    void paintHalf(QPainter& painter, const QList<GraphEdge>& edges, qreal yStart, qreal yEnd) const;

    const Commit& m_commit;
    int m_totalLanes;
    bool m_isSelected;
};
