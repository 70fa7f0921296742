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
    const QFontMetricsF metrics(m_style.font);
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * m_style.horizontalPadding)),
            int(std::ceil(metrics.height() + 2 * m_style.verticalPadding))};
}

void CountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor primary = ForegroundStyle::primary(palette());
    ShapePainting::fillCapsule(painter, rect(), KelvoTheme::withOpacity(primary, m_style.fillOpacity));
    painter.setFont(m_style.font);
    painter.setPen(ForegroundStyle::secondary(palette()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
