/*
 * Measures and draws a one-line pill of a symbol and a name, either as a widget or straight onto a
 * caller's painter. The static functions keep no state, and paintEvent() goes through the same
 * paint() that outside callers use. Measuring and drawing both rest on naturalSize(): the size
 * hint takes it at the widest line, paint() at the width of its rectangle. The widget caches only
 * its size hint, which lives until the badge is replaced.
 */
#include "UI/DesignSystem/RefPillView.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"

namespace {

constexpr qreal iconPoints = 8.5;
constexpr qreal itemSpacing = 3;
constexpr qreal horizontalPadding = 6;
constexpr qreal verticalPadding = 2;
constexpr qreal cornerRadius = 5;

// The part of a pill's width the name does not get: 2 * 6 + 8.5 + 3 = 23.5. paint() lays out its
// text from the same constants, so a change to the layout there has to be made here too, or names
// are cut at the wrong width.
qreal chromeWidth() {
    return 2 * horizontalPadding + iconPoints + itemSpacing;
}

// Rounded up to a whole pixel, so the int() casts in the size hints lose nothing.
qreal pillHeight() {
    return std::ceil(std::max(iconPoints, QFontMetricsF(RefPillView::nameFont()).height()) + 2 * verticalPadding);
}

} // namespace

RefPillView::RefPillView(CommitRefBadge badge, QWidget* parent) : QWidget(parent), m_badge(std::move(badge)) {
    setObjectName("refPill");
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_badge.name);
}

void RefPillView::setBadge(const CommitRefBadge& badge) {
    m_badge = badge;
    // The hint was measured for the old badge and has to go before updateGeometry() makes layouts
    // ask again; update() repaints even when the size comes out the same.
    m_sizeHint.reset();
    setAccessibleName(m_badge.name);
    updateGeometry();
    update();
}

QSize RefPillView::sizeHint() const {
    if (!m_sizeHint) {
        const QSizeF natural = naturalSize(m_badge);
        m_sizeHint = QSize(int(std::ceil(std::min(natural.width(), RowText::widestLine))), int(natural.height()));
    }
    return *m_sizeHint;
}

QSize RefPillView::minimumSizeHint() const {
    // Room for the symbol and the ellipsis that stands for a cut name.
    const qreal ellipsis = QFontMetricsF(nameFont()).horizontalAdvance(QStringLiteral("…"));
    return {int(std::ceil(chromeWidth() + ellipsis)), int(pillHeight())};
}

QString RefPillView::symbolName(CommitRefBadge::Kind kind) {
    switch (kind) {
    case CommitRefBadge::Kind::head: return QStringLiteral("location.fill");
    case CommitRefBadge::Kind::localBranch: return QStringLiteral("arrow.triangle.branch");
    case CommitRefBadge::Kind::remoteBranch: return QStringLiteral("cloud");
    case CommitRefBadge::Kind::tag: return QStringLiteral("tag.fill");
    }
    // Getting here is undefined behaviour, so a new kind needs a case both in this switch and in
    // colors().
    Q_UNREACHABLE();
}

RefPillView::Colors RefPillView::colors(CommitRefBadge::Kind kind, const QPalette& palette) {
    using KelvoTheme::withOpacity;
    switch (kind) {
    case CommitRefBadge::Kind::head: return {QColor(Qt::white), KelvoTheme::cobalt(), KelvoTheme::cobalt()};
    case CommitRefBadge::Kind::localBranch: {
        const QColor cobalt = KelvoTheme::cobalt();
        return {cobalt, withOpacity(cobalt, 0.12), withOpacity(cobalt, 0.3)};
    }
    case CommitRefBadge::Kind::remoteBranch: {
        const QColor teal = StandardColors::color(StandardColors::Name::teal, palette);
        return {teal, withOpacity(teal, 0.12), withOpacity(teal, 0.3)};
    }
    case CommitRefBadge::Kind::tag: {
        const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
        return {orange, withOpacity(orange, 0.13), withOpacity(orange, 0.32)};
    }
    }
    Q_UNREACHABLE();
}

QFont RefPillView::nameFont() {
    return DesignFonts::system(10.5, QFont::DemiBold);
}

QSizeF RefPillView::naturalSize(const CommitRefBadge& badge, qreal maximumWidth) {
    const QFontMetricsF metrics(nameFont());
    // The window holds a few characters more than the width can, so an overlong name measures
    // wider than `maximumWidth`, which is how shownName() knows it must be cut.
    const QString name = RowText::window(badge.name, metrics, maximumWidth - chromeWidth(), Qt::ElideNone);
    return {chromeWidth() + metrics.horizontalAdvance(name), pillHeight()};
}

QString RefPillView::shownName(const CommitRefBadge& badge, qreal maximumWidth) {
    if (naturalSize(badge, maximumWidth).width() <= maximumWidth) return badge.name;
    // A pill narrower than its chrome leaves the name no room; the width is held at zero instead
    // of going negative.
    return RowText::elided(badge.name, QFontMetricsF(nameFont()), Qt::ElideRight,
                           std::max(0.0, maximumWidth - chromeWidth()));
}

QColor RefPillView::textColor(CommitRefBadge::Kind kind, const QPalette& palette, const QColor& ground) {
    const Colors c = colors(kind, palette);
    return TextContrast::onFill(c.foreground, c.background, ground);
}

void RefPillView::paint(QPainter& painter, const QRectF& rect, const CommitRefBadge& badge, const QPalette& palette,
                        const QColor& ground) {
    const Colors c = colors(badge.kind, palette);
    const QColor foreground = textColor(badge.kind, palette, ground);
    const QSizeF natural = naturalSize(badge, rect.width());
    // A natural width of 140 in a rectangle 100 wide gives a pill of 100; the text then gets 100 -
    // 12 - 8.5 - 3 = 76.5, the same room shownName() elides for.
    const QRectF pill(rect.left(), rect.center().y() - natural.height() / 2, std::min(natural.width(), rect.width()),
                      natural.height());
    ShapePainting::fillAndStrokeInside(painter, pill, cornerRadius, c.background, c.border);

    const QRectF content = pill.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const QRectF icon(content.left(), content.center().y() - iconPoints / 2, iconPoints, iconPoints);
    painter.drawPixmap(icon.topLeft(), symbolPixmap(symbolName(badge.kind), icon.size(), foreground,
                                                    painter.device()->devicePixelRatioF()));

    // The caller's painter gets its own font and pen back, since lists go on drawing with it.
    painter.save();
    painter.setFont(nameFont());
    painter.setPen(foreground);
    const QRectF text(icon.right() + itemSpacing, content.top(), content.right() - icon.right() - itemSpacing,
                      content.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shownName(badge, pill.width()));
    painter.restore();
}

void RefPillView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_badge, palette(), paintedGround(*this));
}
