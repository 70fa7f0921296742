/*
 * Measures and paints a push button without the style's own drawing, while QPushButton keeps
 * handling clicks, the pressed state and the menu. Setters store a value and ask for a repaint,
 * and for a new layout where the size depends on it. Painting takes the background from fill() and
 * the text colour from foreground(), which itself calls fill() to judge a tinted title. sizeHint
 * and paintEvent work out the same content width separately, so a change to one has to be made in
 * the other.
 */
#include "UI/DesignSystem/DesignButton.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/MenuChevron.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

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
    // A tint changes colours only, so unlike a symbol or a font it needs no new layout.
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

QColor DesignButton::fill() const {
    const bool pressed = isDown();
    // Disabled, a prominent button gives up its colour: a coloured fill reads as "press me" however faded.
    // Enabled, its tint darkens (or lightens) just enough for the white title to read on it.
    if (m_kind == Kind::prominent && isEnabled()) {
        const QColor fill = TextContrast::readable(m_tint.value_or(StandardColors::accent(palette())), Qt::white);
        // Darkening comes after the contrast step and cannot undo it, as a darker fill only stands
        // out more from white.
        return pressed ? fill.darker(115) : fill;
    }
    // A faint wash of the tint, laid over the window so the title is measured against what is painted,
    // whatever the button sits on.
    const QColor wash = m_tint && isEnabled() ? KelvoTheme::withOpacity(*m_tint, pressed ? 0.2 : 0.1)
                                              : KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), pressed ? 0.12 : 0.05);
    return TextContrast::laidOver(wash, palette().color(QPalette::Active, QPalette::Window));
}

QColor DesignButton::foreground() const {
    // This has to come before the check for a prominent button: once disabled, such a button is
    // painted with the pale wash, on which white text would be lost.
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (m_kind == Kind::prominent) return Qt::white;
    // A tint used as the title keeps its hue, as dark or light as reading it on the fill takes.
    return m_tint ? TextContrast::readable(*m_tint, fill()) : ForegroundStyle::primary(palette());
}

void DesignButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor background = fill();
    // The same condition as in fill(), so a disabled prominent button gets the faint neutral
    // border along with the wash.
    const bool coloured = m_kind == Kind::prominent && isEnabled();
    ShapePainting::fillAndStrokeInside(painter, frame, cornerRadius, background,
                                       coloured ? background.darker(110)
                                                : KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.18));

    const QFontMetricsF metrics(m_textFont);
    const QColor color = foreground();
    const qreal symbolSize = m_symbolName.isEmpty() ? 0 : metrics.height() * 0.9;
    const qreal contentWidth = symbolSize + (symbolSize > 0 && !text().isEmpty() ? symbolSpacing : 0) +
                               metrics.horizontalAdvance(text());
    // The room for the menu mark is set aside before centring. In a button 80 wide with a menu and
    // 40 of content, x is (80 - 12 - 40) / 2 = 14, so the content ends at 54, clear of the last
    // 12.
    qreal x = (width() - (menu() ? 12 : 0) - contentWidth) / 2;
    if (symbolSize > 0) {
        const QRectF symbol(x, (height() - symbolSize) / 2, symbolSize, symbolSize);
        painter.drawPixmap(symbol.topLeft(), symbolPixmap(m_symbolName, symbol.size(), color, devicePixelRatioF()));
        // QRectF::right() is exactly x plus width, unlike QRect::right(), which falls one short,
        // so the gap is the full symbolSpacing.
        x = symbol.right() + symbolSpacing;
    }
    painter.setFont(m_textFont);
    painter.setPen(color);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
    // Drawn last, in the text's colour, at a point 10 in from the right edge and so within the 12
    // set aside above.
    if (menu()) MenuChevron::stroke(painter, QPointF(width() - horizontalPadding - 2, height() / 2.0), color);
}
