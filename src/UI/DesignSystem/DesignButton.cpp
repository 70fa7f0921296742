#include "UI/DesignSystem/DesignButton.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/MenuChevron.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal horizontalPadding = 8;
constexpr qreal verticalPadding = 3;
constexpr qreal symbolSpacing = 4;
constexpr qreal cornerRadius = 5;

}  // namespace

DesignButton::DesignButton(const QString& text, Kind kind, QWidget* parent)
    : QPushButton(text, parent), m_kind(kind), m_textFont(DesignFonts::system(11.5, QFont::Medium)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DesignButton::setTint(const std::optional<QColor>& tint) {
    m_tint = tint;
    update();
}

void DesignButton::setSymbol(const QString& symbolName) {
    m_symbolName = symbolName;
    updateGeometry();
    update();
}

void DesignButton::setTextFont(const QFont& font) {
    m_textFont = font;
    updateGeometry();
    update();
}

QSize DesignButton::sizeHint() const {
    const QFontMetricsF metrics(m_textFont);
    const qreal symbol = m_symbolName.isEmpty() ? 0 : metrics.height() * 0.9 + (text().isEmpty() ? 0 : symbolSpacing);
    const qreal width = metrics.horizontalAdvance(text()) + symbol + 2 * horizontalPadding + (menu() ? 12 : 0);
    return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * verticalPadding))};
}

QColor DesignButton::foreground() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (m_kind == Kind::prominent) return Qt::white;
    return m_tint.value_or(ForegroundStyle::primary(palette()));
}

void DesignButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool pressed = isDown();
    // Disabled, a prominent button gives up its colour: a coloured fill reads as "press me" however faded.
    if (m_kind == Kind::prominent && isEnabled()) {
        const QColor fill = m_tint.value_or(StandardColors::accent(palette()));
        ShapePainting::fillAndStrokeInside(painter, frame, cornerRadius, pressed ? fill.darker(115) : fill,
                                           fill.darker(110));
    } else {
        const QColor primary = ForegroundStyle::primary(palette());
        const QColor fill = m_tint && isEnabled() ? KelvoTheme::withOpacity(*m_tint, pressed ? 0.2 : 0.1)
                                   : KelvoTheme::withOpacity(primary, pressed ? 0.12 : 0.05);
        ShapePainting::fillAndStrokeInside(painter, frame, cornerRadius, fill, KelvoTheme::withOpacity(primary, 0.18));
    }

    const QFontMetricsF metrics(m_textFont);
    const QColor color = foreground();
    const qreal symbolSize = m_symbolName.isEmpty() ? 0 : metrics.height() * 0.9;
    const qreal contentWidth = symbolSize + (symbolSize > 0 && !text().isEmpty() ? symbolSpacing : 0) +
                               metrics.horizontalAdvance(text());
    qreal x = (width() - (menu() ? 12 : 0) - contentWidth) / 2;
    if (symbolSize > 0) {
        const QRectF symbol(x, (height() - symbolSize) / 2, symbolSize, symbolSize);
        painter.drawPixmap(symbol.topLeft(), symbolPixmap(m_symbolName, symbol.size(), color, devicePixelRatioF()));
        x = symbol.right() + symbolSpacing;
    }
    painter.setFont(m_textFont);
    painter.setPen(color);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
    if (menu()) MenuChevron::stroke(painter, QPointF(width() - horizontalPadding - 2, height() / 2.0), color);
}
