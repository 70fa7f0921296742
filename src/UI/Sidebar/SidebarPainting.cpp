#include "UI/Sidebar/SidebarPainting.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>

namespace SidebarPainting {

void symbol(QPainter& painter, const QString& name, const QRectF& frame, qreal points, const QColor& color) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = symbolPixmap(name, QSizeF(points, points), color, ratio);
    if (pixmap.isNull()) return;
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2), pixmap);
}

qreal textWidth(const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); }

qreal text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
           Qt::TextElideMode elide) {
    if (rect.width() <= 0) return 0;
    const QFontMetricsF metrics(font);
    const QString shown = RowText::elided(text, metrics, elide, rect.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
    return metrics.horizontalAdvance(shown);
}

QRectF capsuleBadge(QPainter& painter, const QRectF& rect, const QString& label, const QFont& font,
                    const QColor& textColor, const QColor& fill, const QPalette& palette, qreal padding,
                    qreal verticalPadding) {
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(label) + 2 * padding, metrics.height() + 2 * verticalPadding);
    const QRectF badge(rect.right() - size.width(), rect.center().y() - size.height() / 2, size.width(), size.height());
    ShapePainting::fillCapsule(painter, badge, fill);
    painter.save();
    painter.setFont(font);
    painter.setPen(ForegroundStyle::signal(textColor, palette, fill));
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, label);
    painter.restore();
    return badge;
}

void rowHighlight(QPainter& painter, const QRectF& rect, bool selected, bool dropTarget, const QColor& accent) {
    const QColor fill = rowHighlightFill(selected, dropTarget, accent);
    if (dropTarget) {
        ShapePainting::fillAndStrokeInside(painter, rect, 7, fill, KelvoTheme::withOpacity(accent, 0.55), 1.0);
    } else if (selected) {
        ShapePainting::fillAndStrokeInside(painter, rect, 7, fill, KelvoTheme::withOpacity(accent, 0.32), 0.75);
    }
}

QColor rowHighlightFill(bool selected, bool dropTarget, const QColor& accent) {
    if (dropTarget) return KelvoTheme::withOpacity(accent, 0.24);
    if (selected) return KelvoTheme::withOpacity(accent, 0.18);
    return Qt::transparent;
}

}  // namespace SidebarPainting
