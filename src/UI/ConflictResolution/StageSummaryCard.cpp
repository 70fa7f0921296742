/*
 * Measures and paints a card with a title, a wrapped explanation and two buttons side by side. The
 * height function and the paint function go through the same vertical steps, so a change to a
 * font, gap or text in one has to be made in the other. Painting returns the button rectangles,
 * since their widths depend on titles that vary with the document.
 */
#include "UI/ConflictResolution/StageSummaryCard.h"

#include "UI/ConflictResolution/ConflictPainting.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace StageSummaryCard {

namespace {

constexpr qreal padding = 14;
const QString explanation = QStringLiteral(
    "This file is marked unmerged in Git (e.g. modify/delete conflict). Switch to \u201C4-Pane Editor\u201D to "
    "inspect all stages, or choose a version below.");

// Wraps within the card's width less both paddings, so a 428 wide card gives lines of up to 400.
// The 1000 is just ample room for the text to grow downwards. The font must match the one the
// explanation is painted with.
QRectF explanationBounds(qreal width) {
    return QFontMetricsF(DesignFonts::system(12))
        .boundingRect(QRectF(0, 0, width - 2 * padding, 1000), Qt::TextWordWrap, explanation);
}

}  // namespace

QString stageTitle(const ConflictFileDocument& document, bool ours) {
    const QString side = ours ? QStringLiteral("Ours (:2)") : QStringLiteral("Theirs (:3)");
    const bool exists = ours ? document.hasOursStage : document.hasTheirsStage;
    return exists ? QStringLiteral("Use %1").arg(side) : QStringLiteral("Use %1 (delete the file)").arg(side);
}

qreal height(qreal width) {
    const qreal title = QFontMetricsF(DesignFonts::system(13, QFont::DemiBold)).height();
    // The card's height is asked for without a document, so a fixed title stands in for the real
    // ones here.
    const qreal button = ConflictPainting::borderedButtonSize(QStringLiteral("Use Ours (:2)")).height();
    return padding + title + 8 + explanationBounds(width).height() + 8 + button + padding;
}

// The caller's pen, font and render hints are restored at the end. The returned rectangles are in
// the same coordinates as the rectangle passed in.
Buttons paint(QPainter& painter, const QRectF& rect, const QPalette& palette, const ConflictFileDocument& document) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(rect, 8, 8);
    painter.fillPath(card, palette.color(QPalette::AlternateBase));
    const QFont titleFont = DesignFonts::system(13, QFont::DemiBold);
    qreal y = rect.top() + padding;
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    painter.setFont(titleFont);
    painter.setPen(ForegroundStyle::primary(palette));
    painter.drawText(QRectF(rect.left() + padding, y, rect.width() - 2 * padding, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("3-Way Stage Comparison"));
    y += titleHeight + 8;
    // The bounds are measured from the origin, then moved to the card's padding and the current y.
    const QRectF text = explanationBounds(rect.width()).translated(rect.left() + padding, y);
    painter.setFont(DesignFonts::system(12));
    painter.setPen(ForegroundStyle::secondary(palette));
    painter.drawText(text, Qt::TextWordWrap, explanation);
    y += text.height() + 8;
    const QString oursTitle = stageTitle(document, true);
    const QString theirsTitle = stageTitle(document, false);
    const QSizeF ours = ConflictPainting::borderedButtonSize(oursTitle);
    const QSizeF theirs = ConflictPainting::borderedButtonSize(theirsTitle);
    // The second button follows the first at a gap of 8: with the card at x = 0 and a first button
    // 100 wide, it starts at 14 + 100 + 8 = 122.
    const Buttons buttons{QRectF(QPointF(rect.left() + padding, y), ours),
                          QRectF(QPointF(rect.left() + padding + ours.width() + 8, y), theirs)};
    ConflictPainting::paintBorderedButton(painter, buttons.useOurs, oursTitle, palette);
    ConflictPainting::paintBorderedButton(painter, buttons.useTheirs, theirsTitle, palette);
    painter.restore();
    return buttons;
}

}  // namespace StageSummaryCard
