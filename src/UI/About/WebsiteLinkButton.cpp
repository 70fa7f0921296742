/*
 * Draws the link by hand on top of the button's own press, click and keyboard handling. The
 * constructor parses the address once and opens that URL on each click; the size hint and the
 * painting share the font, icon size and gap, which have to agree.
 */
#include "UI/About/WebsiteLinkButton.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

namespace {

constexpr qreal iconPoints = 11;
constexpr qreal spacing = 5;

QFont linkFont() {
    return DesignFonts::system(12.5, QFont::Medium);
}

} // namespace

WebsiteLinkButton::WebsiteLinkButton(const QString& address, QWidget* parent)
    : QAbstractButton(parent), m_url(address, QUrl::StrictMode) {
    setObjectName("aboutWebsiteLink");
    setText(address);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab reaches the link, but a mouse click does not give it the focus, so clicking leaves no
    // focus frame behind.
    setFocusPolicy(Qt::TabFocus);
    // Space on the focused link also emits clicked and so opens the address.
    connect(this, &QAbstractButton::clicked, this, [this] { QDesktopServices::openUrl(m_url); });
}

QSize WebsiteLinkButton::sizeHint() const {
    const QFontMetricsF metrics(linkFont());
    // Icon, gap and text side by side: a text of 120.4 gives 11 + 5 + 120.4, rounded up to 137.
    // The height is that of the taller of the two.
    return {int(std::ceil(iconPoints + spacing + metrics.horizontalAdvance(text()))),
            int(std::ceil(std::max(iconPoints, metrics.height())))};
}

void WebsiteLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Pressed, the link deepens, and is as readable on what lies under it either way.
    const QColor accent = StandardColors::accent(palette());
    const QColor color = TextContrast::readable(isDown() ? accent.darker(130) : accent, paintedGround(*this));

    const QRectF bounds = rect();
    // Centred on the height: in a link 18 high the icon starts at 3.5.
    const QRectF icon(0, bounds.center().y() - iconPoints / 2, iconPoints, iconPoints);
    painter.drawPixmap(icon.topLeft(), symbolPixmap(u"globe", icon.size(), color, devicePixelRatioF()));
    painter.setFont(linkFont());
    painter.setPen(color);
    painter.drawText(bounds.adjusted(iconPoints + spacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());

    // Painting everything here replaces the style's button drawing, so the focus frame has to be
    // asked for separately.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
