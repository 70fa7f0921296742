/*
 * Paints the card and leading symbol of an LFS row and returns the x where its text begins, which
 * gives both row delegates the same left edge.
 */
#include "UI/Worktrees/LFSRowPainting.h"

#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/RowPainting.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace LFSRowPainting {

int paintRow(QPainter& painter, const QStyleOptionViewItem& option, QStringView symbolName, const QColor& tint) {
    ShapePainting::fillAndStrokeInside(painter, QRectF(option.rect).adjusted(0, 1, 0, -1), 6,
                                       option.palette.color(QPalette::Base), Qt::transparent, 0);
    const int left = option.rect.left() + horizontalPadding;
    RowPainting::drawSymbol(painter, QPointF(left, option.rect.center().y() - 6), symbolName, 12, tint);
    // The symbol's 12 plus a gap of 8.
    return left + 20;
}

}  // namespace LFSRowPainting
