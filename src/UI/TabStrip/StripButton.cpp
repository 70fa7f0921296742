/*
 * Sizes and paints a flat button from its Look alone. setLook() stores the look, fixes the
 * widget's size to it and asks for a repaint; the size hint and the painting both measure through
 * partSize(), so the parts fit the size worked out for them. Clicks are left to QAbstractButton.
 */
#include "UI/TabStrip/StripButton.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/TabStrip/StripColors.h"

#include <QFontMetricsF>
#include <QPainter>

StripButton::StripButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);  // the strip answers clicks only, as the menus own its keys
}

void StripButton::setLook(Look look) {
    // Stored first, since sizeHint() below reads m_look.
    m_look = std::move(look);
    if (m_look.fixedSize)
        setFixedSize(*m_look.fixedSize);
    else
        setFixedSize(sizeHint());
    update();
}

QSizeF StripButton::partSize(const Part& part) const {
    if (part.isSymbol) {
        // The font must have its size set in pixels: pixelSize() is -1 for one set in points.
        const qreal side = part.font.pixelSize();
        return {side, side};
    }
    const QFontMetricsF metrics(part.font);
    return {metrics.horizontalAdvance(part.value), metrics.height()};
}

QSize StripButton::sizeHint() const {
    if (m_look.fixedSize) return *m_look.fixedSize;
    qreal width = 0;
    qreal height = 0;
    for (const Part& part : m_look.parts) {
        const QSizeF size = partSize(part);
        width += size.width();
        height = qMax(height, size.height());
    }
    // Gaps lie only between parts. Parts 10, 60 and 20 wide with spacing 4 and padding 8 give 90 +
    // 8 + 16 = 114; the check keeps an empty look from subtracting a gap.
    if (m_look.parts.size() > 1) width += m_look.spacing * (m_look.parts.size() - 1);
    return QSizeF(width + 2 * m_look.horizontalPadding, height + 2 * m_look.verticalPadding).toSize();
}

void StripButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    const QRectF bounds = rect();
    switch (m_look.background) {
    case Background::none:
        break;
    case Background::highlighted:
        ShapePainting::fillAndStrokeInside(painter, bounds, m_look.cornerRadius, StripColors::controlBackground(colors),
                                           StripColors::separator(colors));
        break;
    case Background::faint:
        painter.setPen(Qt::NoPen);
        painter.setBrush(KelvoTheme::withOpacity(ForegroundStyle::primary(colors), 0.05));
        painter.drawRoundedRect(bounds, m_look.cornerRadius, m_look.cornerRadius);
        break;
    }

    qreal contentWidth = 0;
    for (const Part& part : m_look.parts) contentWidth += partSize(part).width();
    if (m_look.parts.size() > 1) contentWidth += m_look.spacing * (m_look.parts.size() - 1);
    // Centres the parts as a group. In a fixed width of 22, a symbol 10 wide starts at 6; without
    // a fixed size this comes to the horizontal padding, give or take rounding.
    qreal x = (bounds.width() - contentWidth) / 2;
    for (const Part& part : m_look.parts) {
        const QSizeF size = partSize(part);
        const QColor color = part.isSymbol ? StripColors::symbolTone(part.tone, colors) : StripColors::tone(part.tone, colors);
        const QRectF box(x, (bounds.height() - size.height()) / 2, size.width(), size.height());
        if (part.isSymbol) {
            painter.drawPixmap(box.topLeft(), symbolPixmap(part.value, size, color, devicePixelRatioF()));
        } else {
            painter.setFont(part.font);
            painter.setPen(color);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, part.value);
        }
        x += size.width() + m_look.spacing;
    }
}
