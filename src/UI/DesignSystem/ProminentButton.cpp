#include "UI/DesignSystem/ProminentButton.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace {

constexpr qreal cornerRadius = 5;
constexpr qreal iconSpacing = 4;

}  // namespace

ProminentButton::ProminentButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {}

QColor ProminentButton::titleColor() const { return palette().color(QPalette::Active, QPalette::HighlightedText); }

QColor ProminentButton::fillColor() const {
    // Contrast is symmetric: moving the fill away from the title reads as well as moving the title.
    return TextContrast::readable(StandardColors::accent(palette()), titleColor());
}

void ProminentButton::paintEvent(QPaintEvent* event) {
    if (!isEnabled()) return QPushButton::paintEvent(event);
    QPainter painter(this);
    const QColor title = titleColor();
    // Pressed, the fill deepens, still as far from the title as reading it takes.
    const QColor fill = isDown() ? TextContrast::readable(fillColor().darker(112), title) : fillColor();
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Keyboard focus rings the button in its title colour, which reads on the fill by construction.
    const QColor border = hasFocus() ? KelvoTheme::withOpacity(title, 0.7) : fill.darker(115);
    ShapePainting::fillAndStrokeInside(painter, frame, cornerRadius, fill, border, hasFocus() ? 1.5 : 0.75);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                      (style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                                        : Qt::TextHideMnemonic);
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.boundingRect(QRectF(), flags, text()).width();
    const bool hasIcon = !icon().isNull();
    const qreal iconWidth = hasIcon ? iconSize().width() + (text().isEmpty() ? 0 : iconSpacing) : 0;
    qreal left = frame.center().x() - (iconWidth + textWidth) / 2;
    if (hasIcon) {
        const QRectF box(left, frame.center().y() - iconSize().height() / 2.0, iconSize().width(), iconSize().height());
        icon().paint(&painter, box.toAlignedRect());
        left += iconWidth;
    }
    painter.setPen(title);
    painter.setFont(font());
    painter.drawText(QRectF(left, frame.top(), frame.right() - left, frame.height()), flags, text());
}
