#include "UI/DesignSystem/CapsuleBadge.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal fillOpacity = 0.14;

} // namespace

CapsuleBadge::CapsuleBadge(const QFont& font, QMarginsF padding, QWidget* parent)
    : QWidget(parent), m_font(font), m_padding(padding), m_tint([](const QPalette& p) { return p.color(QPalette::Text); }) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleBadge::setBadge(const QString& text, ColorRole tint) {
    m_text = text;
    m_tint = std::move(tint);
    setAccessibleName(text);
    updateGeometry();
    update();
}

QColor CapsuleBadge::tint() const { return m_tint(palette()); }

QColor CapsuleBadge::textColor() const {
    return ForegroundStyle::signal(tint(), palette(), KelvoTheme::withOpacity(tint(), fillOpacity));
}

QSize CapsuleBadge::sizeHint() const {
    const QFontMetricsF metrics(m_font);
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + m_padding.left() + m_padding.right())),
            int(std::ceil(metrics.height() + m_padding.top() + m_padding.bottom()))};
}

void CapsuleBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint();
    ShapePainting::fillCapsule(painter, rect(), KelvoTheme::withOpacity(color, fillOpacity));
    painter.setFont(m_font);
    painter.setPen(textColor());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
