/*
 * Draws a branch's ahead and behind counts as arrows with numbers on a capsule, either as a widget
 * or straight into a caller's painter. The counts first go through metrics, which drops those not
 * above zero; sizeOf then measures what is left and paint draws it with the same font and spacing,
 * so size and drawing agree. The widget just stores the two counts and hands them to these static
 * functions.
 */
#include "UI/DesignSystem/AheadBehindBadge.h"

#include <QPainter>

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/CompactMetricLabelStyle.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"

namespace {

constexpr qreal horizontalPadding = 6;
constexpr qreal verticalPadding = 2;
constexpr qreal metricSpacing = 4;

QColor capsuleFill(const QPalette& palette) { return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06); }

} // namespace

AheadBehindBadge::AheadBehindBadge(int ahead, int behind, QWidget* parent) : QWidget(parent) {
    setObjectName("aheadBehindBadge");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Going through setCounts hides a child badge from the start when both counts are zero.
    setCounts(ahead, behind);
}

void AheadBehindBadge::setCounts(int ahead, int behind) {
    m_ahead = ahead;
    m_behind = behind;
    // A child hides itself while empty so its layout gives it no space; a top-level badge is shown by its owner.
    if (metrics(ahead, behind, palette()).isEmpty())
        hide();
    else if (parentWidget())
        show();
    // The size policy is fixed, so the layout has to ask for sizeHint again when the counts grow
    // or shrink.
    updateGeometry();
    update();
}

QSize AheadBehindBadge::sizeHint() const {
    // sizeOf has already rounded up, so toSize cuts nothing off.
    return badgeSize(m_ahead, m_behind).toSize();
}

QFont AheadBehindBadge::countsFont() {
    // The default face has digits of one width, so counts line up from row to row.
    return DesignFonts::system(10.5, QFont::DemiBold);
}

QList<AheadBehindBadge::Metric> AheadBehindBadge::metrics(int ahead, int behind, const QPalette& palette) {
    QList<Metric> shown;
    // The counts sit on the faint capsule: each colour is made readable on it, the accent's hue kept.
    const QColor fill = capsuleFill(palette);
    if (ahead > 0)
        shown.append({"arrow.up", QString::number(ahead), ForegroundStyle::signal(StandardColors::accent(palette), palette, fill)});
    if (behind > 0)
        shown.append({"arrow.down", QString::number(behind), ForegroundStyle::signal(ForegroundStyle::secondary(palette), palette, fill)});
    return shown;
}

QSizeF AheadBehindBadge::badgeSize(int ahead, int behind) {
    // A default palette will do, as colours don't affect the measuring.
    return sizeOf(metrics(ahead, behind, QPalette()), countsFont());
}

QSizeF AheadBehindBadge::sizeOf(const QList<Metric>& shown, const QFont& font) {
    // Without this return an empty list would get a spacing of -4 and still be given padding.
    if (shown.isEmpty()) return {};
    qreal width = 0;
    qreal height = 0;
    for (const Metric& metric : shown) {
        const QSizeF label = CompactMetricLabelStyle::size(metric.title, font);
        width += label.width();
        height = std::max(height, label.height());
    }
    // Spacing goes between labels only: widths of 20 and 18 give 38 + 4 + 12 = 54.
    width += metricSpacing * qreal(shown.size() - 1);
    return {std::ceil(width + 2 * horizontalPadding), std::ceil(height + 2 * verticalPadding)};
}

void AheadBehindBadge::paint(QPainter& painter, const QRectF& rect, int ahead, int behind, const QPalette& palette) {
    const QList<Metric> shown = metrics(ahead, behind, palette);
    if (shown.isEmpty()) return;
    const QFont font = countsFont();
    const QSizeF extent = sizeOf(shown, font);
    const QRectF badge(rect.left(), rect.center().y() - extent.height() / 2, extent.width(), extent.height());
    ShapePainting::fillCapsule(painter, badge, capsuleFill(palette));

    qreal x = badge.left() + horizontalPadding;
    for (const Metric& metric : shown) {
        // The same measure as in sizeOf, so the last label ends at the right padding.
        const qreal width = CompactMetricLabelStyle::size(metric.title, font).width();
        const QRectF label(x, badge.top() + verticalPadding, width, badge.height() - 2 * verticalPadding);
        CompactMetricLabelStyle::paint(painter, label, metric.symbolName, metric.title, font, metric.color);
        x += width + metricSpacing;
    }
}

void AheadBehindBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_ahead, m_behind, palette());
}
