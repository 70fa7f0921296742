#include "UI/Worktrees/LFSRowPainting.h"

#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace LFSRowPainting {

int paintRow(QPainter& painter, const QStyleOptionViewItem& option, QStringView symbolName, const QColor& tint) {
    ShapePainting::fillAndStrokeInside(painter, QRectF(option.rect).adjusted(0, 1, 0, -1), 6,
                                       option.palette.color(QPalette::Base), Qt::transparent, 0);
    const int left = option.rect.left() + horizontalPadding;
    painter.drawPixmap(QPointF(left, option.rect.center().y() - 6),
                       symbolPixmap(symbolName, QSizeF(12, 12), tint, painter.device()->devicePixelRatioF()));
    return left + 20;
}

}  // namespace LFSRowPainting
