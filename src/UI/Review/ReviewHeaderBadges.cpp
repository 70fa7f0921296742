/*
 * Paints two capsule badges from integers the widgets hold. Each setter stores its numbers, renews
 * the accessible name and then asks for both a new layout and a repaint. The size hint measures
 * the same strings, fonts, gaps and paddings that painting uses, and the header makes it the
 * minimum size as well. A change to a gap or font in one of the two methods therefore needs the
 * same change in the other, or the text no longer fits its capsule.
 */
#include "UI/Review/ReviewHeaderBadges.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 2;
constexpr qreal symbolSide = 11;

QFont totalsFont() { return DesignFonts::monospaced(11, QFont::DemiBold); }
QFont countFont() { return DesignFonts::system(11, QFont::Medium); }

// Expects a count of zero or more, because the sign is simply put in front: 0 reads "+0".
QString additionsText(int additions) { return u'+' + QString::number(additions); }
QString deletionsText(int deletions) { return u'-' + QString::number(deletions); }

}  // namespace

ReviewTotalsBadge::ReviewTotalsBadge(QWidget* parent) : QWidget(parent) { setObjectName("reviewTotalsBadge"); }

void ReviewTotalsBadge::setTotals(int additions, int deletions) {
    m_additions = additions;
    m_deletions = deletions;
    // text() reads the two fields, so they have to be stored before this call.
    setAccessibleName(text());
    updateGeometry();
    // Needed besides updateGeometry(): going from "+12" to "+34" in a monospaced font leaves the
    // size as it was, and only this repaints the digits.
    update();
}

QString ReviewTotalsBadge::text() const { return additionsText(m_additions) + u' ' + deletionsText(m_deletions); }

QSize ReviewTotalsBadge::sizeHint() const {
    const QFontMetricsF metrics(totalsFont());
    // Texts 30 and 16 wide give 30 + 4 + 16 + 14 = 64. Fractions are rounded up, since rounding
    // down could cut the last digit.
    const qreal width = metrics.horizontalAdvance(additionsText(m_additions)) + 4 +
                        metrics.horizontalAdvance(deletionsText(m_deletions)) + 2 * horizontalPadding;
    return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * verticalPadding))};
}

void ReviewTotalsBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = KelvoTheme::withOpacity(ForegroundStyle::primary(palette()), 0.05);
    ShapePainting::fillCapsule(painter, QRectF(rect()), fill);
    painter.setFont(totalsFont());
    const QFontMetricsF metrics(totalsFont());
    qreal x = horizontalPadding;
    const QString added = additionsText(m_additions);
    // The capsule's fill is handed over with the colour, so the signal colour is chosen for the
    // background it stands on.
    painter.setPen(ForegroundStyle::signal(StandardColors::color(StandardColors::Name::green, palette()), palette(), fill));
    painter.drawText(QRectF(x, 0, metrics.horizontalAdvance(added) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, added);
    x += metrics.horizontalAdvance(added) + 4;
    const QString removed = deletionsText(m_deletions);
    painter.setPen(ForegroundStyle::signal(StandardColors::color(StandardColors::Name::red, palette()), palette(), fill));
    painter.drawText(QRectF(x, 0, metrics.horizontalAdvance(removed) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, removed);
}

ReviewCommentCountBadge::ReviewCommentCountBadge(QWidget* parent) : QWidget(parent) {
    setObjectName("reviewCommentCountBadge");
}

void ReviewCommentCountBadge::setCount(int count) {
    m_count = count;
    setAccessibleName(QString::number(count));
    updateGeometry();
    update();
}

QSize ReviewCommentCountBadge::sizeHint() const {
    const QFontMetricsF metrics(countFont());
    // Symbol, gap, number and both paddings: a number 7 wide gives 11 + 4 + 7 + 14 = 36.
    const qreal width = symbolSide + 4 + metrics.horizontalAdvance(QString::number(m_count)) + 2 * horizontalPadding;
    return {int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * verticalPadding))};
}

void ReviewCommentCountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = KelvoTheme::withOpacity(StandardColors::accent(palette()), 0.12);
    const QColor accent = ForegroundStyle::signal(StandardColors::accent(palette()), palette(), fill);
    ShapePainting::fillCapsule(painter, QRectF(rect()), fill);
    const QPixmap bubble = symbolPixmap(u"text.bubble.fill", QSizeF(symbolSide, symbolSide), accent, devicePixelRatioF());
    // symbolSide is a floating-point value, so an odd remainder is halved exactly: a height of 18
    // puts the bubble at 3.5.
    painter.drawPixmap(QPointF(horizontalPadding, (height() - symbolSide) / 2), bubble);
    painter.setFont(countFont());
    painter.setPen(accent);
    // The text starts at 7 + 11 + 4 = 22. The rectangle runs past the right edge of the widget,
    // which does not move the text because it is aligned left.
    painter.drawText(QRectF(horizontalPadding + symbolSide + 4, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::number(m_count));
}
