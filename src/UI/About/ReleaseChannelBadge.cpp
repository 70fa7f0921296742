#include "UI/About/ReleaseChannelBadge.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ShapePainting.h"

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 2.5;

QFont badgeFont() {
    QFont font = DesignFonts::system(9.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

} // namespace

ReleaseChannelBadge::ReleaseChannelBadge(const QString& channel, QWidget* parent)
    : QWidget(parent), m_text(channel.toUpper()) {
    setObjectName("aboutReleaseBadge");
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ReleaseChannelBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * horizontalPadding)),
            int(std::ceil(metrics.height() + 2 * verticalPadding))};
}

void ReleaseChannelBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor tint = KelvoTheme::aquamarine();
    const QRectF capsule = rect();
    const qreal radius = capsule.height() / 2;
    ShapePainting::fillAndStrokeInside(painter, capsule, radius, KelvoTheme::withOpacity(tint, 0.16),
                                       KelvoTheme::withOpacity(tint, 0.35));
    painter.setFont(badgeFont());
    painter.setPen(tint);
    painter.drawText(capsule, Qt::AlignCenter, m_text);
}
