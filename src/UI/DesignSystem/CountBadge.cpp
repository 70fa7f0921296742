/*
 * Shows a number centred on a capsule tinted from the primary text colour. The size follows the
 * digits: setCount asks for a new layout as well as a repaint, since sizeHint measures the current
 * text and the fixed size policy holds the widget to that hint.
 */
#include "UI/DesignSystem/CountBadge.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

CountBadge::CountBadge(Style style, QWidget* parent) : QWidget(parent), m_style(std::move(style)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CountBadge::setCount(qsizetype count) {
    if (count == m_count) return;
    m_count = count;
    setAccessibleName(text());
    updateGeometry();
    update();
}

QSize CountBadge::sizeHint() const {
    // Rounded up so that no fraction of a pixel is lost: 20.3 of text with 6 of padding on each
    // side makes 32.3, so 33.
    const QFontMetricsF metrics(m_style.font);
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * m_style.horizontalPadding)),
            int(std::ceil(metrics.height() + 2 * m_style.verticalPadding))};
}

void CountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor fill = KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), m_style.fillOpacity);
    ShapePainting::fillCapsule(painter, rect(), fill);
    painter.setFont(m_style.font);
    // The secondary colour is judged on the bare window; the capsule's tint takes some contrast from it.
    painter.setPen(ForegroundStyle::signal(ForegroundStyle::secondary(palette()), palette(), fill));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
