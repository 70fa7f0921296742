#include "UI/DesignSystem/CompactButton.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/MenuChevron.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QPainter>
#include <QTimerEvent>

namespace {

constexpr int symbolSide = 11;
constexpr int symbolGap = 4;

QFont accessoryFont() { return DesignFonts::system(10, QFont::Medium); }

// After the label of a button that opens a menu: a gap, then the chevron.
constexpr int menuChevronRoom = symbolGap + int(MenuChevron::width);

int heightFor(CompactButton::Size size) { return size == CompactButton::Size::mini ? 20 : 22; }
int paddingFor(CompactButton::Size size) { return size == CompactButton::Size::mini ? 8 : 10; }

// The label as shown: a single "&" marks the mnemonic and is not drawn, "&&" is one "&".
QString shownText(const QString& text) {
    if (!text.contains(u'&')) return text;
    QString shown;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] == u'&' && index + 1 < text.size()) ++index;
        shown += text[index];
    }
    return shown;
}

}  // namespace

CompactButton::CompactButton(const QString& text, Look look, Size size, QWidget* parent)
    : QPushButton(text, parent), m_look(look), m_size(size) {
    setFont(DesignFonts::system(size == Size::mini ? 11 : 11.5, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CompactButton::setTint(const std::optional<QColor>& tint) {
    m_tint = tint;
    update();
}

void CompactButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    updateGeometry();
    update();
}

void CompactButton::setAccessoryText(const QString& text) {
    m_accessoryText = text;
    updateGeometry();
    update();
}

void CompactButton::setShowsProgress(bool showsProgress) {
    if (showsProgress == m_showsProgress) return;
    m_showsProgress = showsProgress;
    if (showsProgress)
        m_progressTimer = startTimer(40);
    else
        killTimer(m_progressTimer);
    updateGeometry();
    update();
}

void CompactButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_progressTimer) return QPushButton::timerEvent(event);
    m_progressAngle = (m_progressAngle + 30) % 360;
    update();
}

int CompactButton::widthBesideLabel() const {
    int width = 2 * paddingFor(m_size);
    if (!m_symbol.isEmpty() || m_showsProgress) width += symbolSide + (text().isEmpty() ? 0 : symbolGap);
    if (!m_accessoryText.isEmpty()) width += symbolGap + QFontMetrics(accessoryFont()).horizontalAdvance(m_accessoryText);
    if (menu()) width += menuChevronRoom;
    return width;
}

QSize CompactButton::sizeHint() const {
    const QString label = shownText(text());
    return {widthBesideLabel() + (label.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(label)), heightFor(m_size)};
}

QSize CompactButton::minimumSizeHint() const {
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Fixed || text().isEmpty()) return sizeHint();
    return {widthBesideLabel() + QFontMetrics(font()).horizontalAdvance(QChar(0x2026)), heightFor(m_size)};
}

QColor CompactButton::fillColor() const {
    const QPalette& palette = this->palette();
    // Disabled, a prominent button gives up its colour: a coloured fill reads as "press me" however faded.
    // Enabled, a light tint or accent darkens just enough for the white title to read on it.
    if (m_look == Look::prominent && isEnabled())
        return TextContrast::readable(m_tint.value_or(StandardColors::accent(palette)), textColor());
    // The desktop's button colour, so the button stands out on a tinted banner as on a plain column.
    const QColor button = palette.color(QPalette::Button);
    return isDown() ? button.darker(110) : button;
}

QColor CompactButton::textColor() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (m_look == Look::prominent) return Qt::white;
    // A tint used as the text keeps its hue, as dark or light as reading it on the button takes.
    return m_tint ? TextContrast::readable(*m_tint, fillColor()) : ForegroundStyle::primary(palette());
}

void CompactButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool coloured = m_look == Look::prominent && isEnabled();
    QColor fill = fillColor();
    if (coloured && isDown()) fill = fill.darker(115);
    const QColor border = coloured
                              ? Qt::transparent
                              : KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.18);
    ShapePainting::fillAndStrokeInside(painter, frame, 5, fill, border);

    const QColor ink = textColor();
    const QFontMetricsF metrics(font());
    const bool hasMark = !m_symbol.isEmpty() || m_showsProgress;
    // Cut with an ellipsis where the button is narrower than its label needs (measured as the size hint
    // measures it), never cut unseen.
    QString label = shownText(text());
    const int room = width() - widthBesideLabel();
    if (QFontMetrics(font()).horizontalAdvance(label) > room) label = RowText::elided(label, metrics, Qt::ElideRight, room);
    const qreal textWidth = label.isEmpty() ? 0 : metrics.horizontalAdvance(label);
    const qreal accessoryWidth =
        m_accessoryText.isEmpty() ? 0 : QFontMetricsF(accessoryFont()).horizontalAdvance(m_accessoryText);
    const qreal contentWidth = textWidth + (hasMark ? symbolSide + (text().isEmpty() ? 0 : symbolGap) : 0) +
                               (accessoryWidth > 0 ? symbolGap + accessoryWidth : 0);
    const int chevronRoom = menu() ? menuChevronRoom : 0;
    qreal left = (width() - chevronRoom - contentWidth) / 2;
    if (menu()) {
        const qreal chevronCentre = width() - paddingFor(m_size) - MenuChevron::width / 2;
        MenuChevron::stroke(painter, QPointF(chevronCentre, height() / 2.0), ink);
    }
    if (hasMark) {
        const QRectF box(left, (height() - symbolSide) / 2.0, symbolSide, symbolSide);
        if (m_showsProgress) {
            painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawArc(box.adjusted(1.5, 1.5, -1.5, -1.5), -m_progressAngle * 16, 270 * 16);
        } else {
            painter.drawPixmap(box.topLeft(), symbolPixmap(m_symbol, box.size(), ink, devicePixelRatioF()));
        }
        left += symbolSide + symbolGap;
    }
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(QRectF(left, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    if (accessoryWidth > 0) {
        // Fainter than the title, but only as far as reading it on the button allows.
        painter.setFont(accessoryFont());
        painter.setPen(TextContrast::onFill(KelvoTheme::withOpacity(ink, 0.78), fill, paintedGround(*this)));
        painter.drawText(QRectF(left + textWidth + symbolGap, 0, accessoryWidth + 1, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_accessoryText);
    }
}
