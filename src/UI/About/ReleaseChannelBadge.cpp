/*
 * Measures and paints the release channel as a small capsule. The size hint and the painting share
 * one font and the same palette-derived colours, and nothing is cached, so a repaint picks up a
 * changed palette.
 */
#include "UI/About/ReleaseChannelBadge.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 2.5;

// Used for both measuring and painting: a different spacing in one of them would make the text
// miss the capsule's width.
QFont badgeFont() {
    QFont font = DesignFonts::system(9.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

} // namespace

ReleaseChannelBadge::ReleaseChannelBadge(const QString& channel, QWidget* parent)
    : QWidget(parent), m_text(channel.toUpper()) {
    setObjectName("aboutReleaseBadge");
    // The text is only painted, so assistive tools would otherwise find no name here.
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ReleaseChannelBadge::fillColor() const {
    // The text colour is chosen against this result, so the tint is combined with the window
    // colour first.
    return TextContrast::laidOver(KelvoTheme::withOpacity(KelvoTheme::aquamarine(), 0.16), palette().color(QPalette::Window));
}

QColor ReleaseChannelBadge::textColor() const {
    // The light brand colour is too pale to read on a light window: there it darkens as far as reading takes.
    return TextContrast::readable(KelvoTheme::aquamarine(), fillColor());
}

QSize ReleaseChannelBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    // Rounded up so that the text is not cut: an advance of 30.2 plus 14 of padding gives 45.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * horizontalPadding)),
            int(std::ceil(metrics.height() + 2 * verticalPadding))};
}

void ReleaseChannelBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor tint = KelvoTheme::aquamarine();
    const QRectF capsule = rect();
    // Half the height as radius turns both ends into half circles.
    const qreal radius = capsule.height() / 2;
    ShapePainting::fillAndStrokeInside(painter, capsule, radius, fillColor(), KelvoTheme::withOpacity(tint, 0.35));
    painter.setFont(badgeFont());
    painter.setPen(textColor());
    painter.drawText(capsule, Qt::AlignCenter, m_text);
}
