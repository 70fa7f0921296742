/*
 * Measures and draws a symbol with its title on one line, both from the same icon side and gap, so
 * a rect of the measured size has room for the title.
 */
#include "UI/DesignSystem/CompactMetricLabelStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include "UI/DesignSystem/SymbolPixmap.h"

namespace CompactMetricLabelStyle {

QSizeF size(const QString& title, const QFont& titleFont) {
    const QFontMetricsF metrics(titleFont);
    return {iconPoints + iconSpacing + metrics.horizontalAdvance(title), std::max(iconPoints, metrics.height())};
}

void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QString& title,
           const QFont& titleFont, const QColor& color) {
    // In a rect 20 high from 0, the icon's top is at 5.75.
    const QRectF icon(rect.left(), rect.center().y() - iconPoints / 2, iconPoints, iconPoints);
    const QPixmap pixmap = symbolPixmap(symbolName, icon.size(), color, painter.device()->devicePixelRatioF());
    painter.drawPixmap(icon.topLeft(), pixmap);

    painter.save();
    painter.setFont(titleFont);
    painter.setPen(color);
    // The title gets what the icon and gap leave: 90 of a width of 100.
    const QRectF text(icon.right() + iconSpacing, rect.top(), rect.right() - icon.right() - iconSpacing, rect.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.restore();
}

} // namespace CompactMetricLabelStyle
