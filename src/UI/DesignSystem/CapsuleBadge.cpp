/*
 * Sizes itself to one line of text plus padding and paints that text centred on a capsule. The
 * tint is kept as a function of the palette, and the fill and text colours are derived from it at
 * each paint. The faint style's text colour depends on the fill, never the other way round.
 */
#include "UI/DesignSystem/CapsuleBadge.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal fillOpacity = 0.14;

} // namespace

// The default tint lets a badge paint before setBadge is called; calling an empty std::function
// would throw, so setBadge needs a real one too.
CapsuleBadge::CapsuleBadge(const QFont& font, QMarginsF padding, QWidget* parent, Fill fill)
    : QWidget(parent), m_font(font), m_padding(padding), m_tint([](const QPalette& p) { return p.color(QPalette::Text); }),
      m_fill(fill) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleBadge::setBadge(const QString& text, ColorRole tint) {
    m_text = text;
    m_tint = std::move(tint);
    setAccessibleName(text);
    // The size policy is Fixed, so the layout has to ask for sizeHint again when the text changes.
    updateGeometry();
    update();
}

QColor CapsuleBadge::tint() const { return m_tint(palette()); }

QColor CapsuleBadge::textColor() const {
    if (m_fill == Fill::solid) return Qt::white;
    return ForegroundStyle::signal(tint(), palette(), fillColor());
}

QColor CapsuleBadge::fillColor() const {
    // The state colour, as deep as white text on it needs to read.
    if (m_fill == Fill::solid) return TextContrast::readable(tint(), Qt::white);
    return KelvoTheme::withOpacity(tint(), fillOpacity);
}

QSize CapsuleBadge::sizeHint() const {
    const QFontMetricsF metrics(m_font);
    // Rounded up so that a fraction isn't cut off: 41.2 of text with 6 on each side gives 54.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + m_padding.left() + m_padding.right())),
            int(std::ceil(metrics.height() + m_padding.top() + m_padding.bottom()))};
}

void CapsuleBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ShapePainting::fillCapsule(painter, rect(), fillColor());
    painter.setFont(m_font);
    painter.setPen(textColor());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
