/*
 * Paints each hit of the scan list as a rounded card with a check mark, a name line with pills, a
 * path line and a trailing badge. paint() lays the card out from both ends: `x` moves right past
 * the check mark, `right` moves left past the badge, and the texts share what remains. The badge
 * therefore has to be measured before the name, and the branch pill painted before the subfolder
 * pill. Nothing is kept between calls; the state comes from the model's row and the palette.
 */
#include "UI/Repositories/ScanRepositoriesSheetRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/AI/AISheetParts.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/Repositories/ScanRepositoriesSheetModel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QPainter>

namespace {

// A capsule of a symbol and a text: the branch and subfolder pills. `color` reads on the capsule as
// painted over the card (`palette`'s ground).
qreal paintPill(QPainter& painter, qreal x, qreal centreY, const QString& symbol, const QString& text, const QFont& font,
                const QColor& tint, const QColor& fill, qreal maxWidth, const QPalette& palette) {
    const QColor color = ForegroundStyle::signal(tint, palette, fill);
    const QFontMetricsF metrics(font);
    const qreal symbolSize = 9;
    // The 15 is the padding: 6 before the symbol, 3 after it and 6 after the text. With the
    // symbol's 9, a maxWidth of 100 leaves 76 for the text; below 24 the room stays at zero
    // instead of going negative.
    const qreal room = std::max(0.0, maxWidth - symbolSize - 15);
    const qreal textWidth = RowText::fittedWidth(text, metrics, room);
    const QRectF pill(x, centreY - metrics.height() / 2 - 1.5, 6 + symbolSize + 3 + textWidth + 6, metrics.height() + 3);
    ShapePainting::fillCapsule(painter, pill, fill);
    painter.drawPixmap(QPointF(pill.left() + 6, centreY - symbolSize / 2),
                       symbolPixmap(symbol, {symbolSize, symbolSize}, color, painter.device()->devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(pill.left() + 6 + symbolSize + 3, pill.top(), textWidth, pill.height()), Qt::AlignVCenter,
                     RowText::elided(text, metrics, Qt::ElideRight, textWidth));
    // The caller places the next pill from this edge.
    return pill.right();
}

}  // namespace

// The height is the same for every row, which the list's uniform item sizes depend on.
QSize ScanRepositoriesSheetRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

void ScanRepositoriesSheetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    const auto* model = qobject_cast<const ScanRepositoriesSheetModel*>(index.model());
    // Another model has no Row to read, so nothing is painted. Leaving before save() keeps the
    // painter's saves and restores paired.
    if (!model) return;
    const ScanRepositoriesSheetModel::Row& row = model->row(index.row());
    // The list draws on a transparent background; the cards take their colours from the sheet.
    const QPalette& palette = option.widget ? option.widget->window()->palette() : option.palette;
    const QColor accent = StandardColors::accent(palette);
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // Two units off the top and bottom leave a gap of four between neighbouring cards.
    const QRectF card = QRectF(option.rect).adjusted(0, 2, 0, -2);
    // An already added card is fainter than a new one, 0.35 against 0.65, and a selected card
    // takes the accent tint instead.
    const QColor fill = row.isSelected ? KelvoTheme::withOpacity(accent, 0.09)
                                       : KelvoTheme::withOpacity(AISheetParts::controlBackground(palette),
                                                                 row.isAlreadyAdded ? 0.35 : 0.65);
    const QColor border = row.isSelected ? KelvoTheme::withOpacity(accent, 0.35) : SheetStyle::separator(palette, 0.45);
    ShapePainting::fillAndStrokeInside(*painter, card, 8, fill, border);
    // The card's texts and pills stand on its fill, the selected card's accent tint included.
    const QPalette onCard =
        RowPainting::paletteOnGround(palette, TextContrast::laidOver(fill, RowPainting::rowGround(option, false)));

    const QColor secondary = ForegroundStyle::secondary(onCard);
    const QColor tertiary = ForegroundStyle::tertiary(onCard);
    qreal x = card.left() + 10;
    const qreal centre = card.center().y();

    // The check mark.
    const QString checkSymbol = row.isAlreadyAdded ? QStringLiteral("checkmark.circle.fill")
                                : row.isSelected   ? QStringLiteral("checkmark.square.fill")
                                                   : QStringLiteral("square");
    const QColor checkColor = row.isAlreadyAdded ? KelvoTheme::withOpacity(secondary, 0.45)
                              : row.isSelected   ? accent
                                                 : KelvoTheme::withOpacity(secondary, 0.6);
    // The 14-unit symbol sits in a column 18 wide, with 2 on either side. The column and a gap of
    // 10 are then skipped, so the texts start 38 from the card's left edge.
    painter->drawPixmap(QPointF(x + 2, centre - 7), symbolPixmap(checkSymbol, {14, 14}, checkColor, ratio));
    x += 18 + 10;

    // The trailing badge, measured first so the texts stop before it.
    const QFont badgeFont = DesignFonts::system(row.isAlreadyAdded ? 10.5 : 10, QFont::Medium);
    const QFontMetricsF badgeMetrics(badgeFont);
    qreal right = card.right() - 10;
    if (row.isAlreadyAdded) {
        const QString text = QStringLiteral("Already Added");
        // The capsule is 14 wider than its text, 7 on each side, and ends at `right`.
        const QRectF badge(right - badgeMetrics.horizontalAdvance(text) - 14, centre - badgeMetrics.height() / 2 - 2.5,
                           badgeMetrics.horizontalAdvance(text) + 14, badgeMetrics.height() + 5);
        const QColor badgeFill = KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06);
        ShapePainting::fillCapsule(*painter, badge, badgeFill);
        painter->setFont(badgeFont);
        painter->setPen(ForegroundStyle::signal(secondary, onCard, badgeFill));
        painter->drawText(badge, Qt::AlignCenter, text);
        right = badge.left() - 8;
    } else if (row.hit.depth >= 2) {
        // Shown from depth 2 on, so hits at depth 1 carry no level. An already added hit shows its
        // badge instead, however deep it lies.
        const QString text = QStringLiteral("Level %1").arg(row.hit.depth);
        const qreal width = badgeMetrics.horizontalAdvance(text);
        painter->setFont(badgeFont);
        painter->setPen(tertiary);
        painter->drawText(QRectF(right - width, card.top(), width, card.height()), Qt::AlignVCenter, text);
        right -= width + 8;
    }

    // The name line.
    const QFont nameFont = DesignFonts::system(13, QFont::DemiBold);
    const QFontMetricsF nameMetrics(nameFont);
    const qreal nameCentre = card.top() + 7 + nameMetrics.height() / 2;
    const qreal available = right - x;
    // The name gets at most half the available width, so the pills keep some room. With 400
    // available, a name of 120 keeps its 120, while one of 300 is cut to 200.
    const qreal nameWidth = std::min(
        nameMetrics.horizontalAdvance(RowText::window(row.hit.name, nameMetrics, available * 0.5, Qt::ElideNone)),
        available * 0.5);
    painter->setFont(nameFont);
    painter->setPen(row.isAlreadyAdded ? secondary : ForegroundStyle::primary(palette));
    // The extra unit of width keeps rounding from eliding a name that just fits.
    painter->drawText(QRectF(x, nameCentre - nameMetrics.height() / 2, nameWidth + 1, nameMetrics.height()),
                      Qt::AlignVCenter, RowText::elided(row.hit.name, nameMetrics, Qt::ElideRight, nameWidth + 1));
    qreal pillX = x + nameWidth + 7;
    const QColor pillFill = KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06);
    // The branch pill may use 60% of what is left, and `pillX` then moves to its right edge plus a
    // gap of 7. With 273 left, the branch gets at most 163.8 and the subfolder pill the rest.
    pillX = paintPill(*painter, pillX, nameCentre, QStringLiteral("arrow.triangle.branch"), row.hit.branchName,
                      DesignFonts::monospaced(10.5), secondary, pillFill, (right - pillX) * 0.6, onCard) + 7;
    // The optional subfolder is tested before it is dereferenced below. Already added hits get no
    // pill, since they will not be filed again.
    if (row.showsSubfolder && row.hit.parentSubfolder && !row.isAlreadyAdded)
        paintPill(*painter, pillX, nameCentre, QStringLiteral("folder.fill"), *row.hit.parentSubfolder,
                  DesignFonts::system(10.5, QFont::Medium), accent, KelvoTheme::withOpacity(accent, 0.12), right - pillX,
                  onCard);

    // The path below the scanned folder.
    const QFont pathFont = DesignFonts::monospaced(11);
    const QFontMetricsF pathMetrics(pathFont);
    painter->setFont(pathFont);
    painter->setPen(tertiary);
    // The path starts under the name and may run as far as the trailing badge. Eliding in the
    // middle keeps its first folder and its end visible.
    const QRectF pathRect(x, nameCentre + nameMetrics.height() / 2 + 2, available, pathMetrics.height());
    painter->drawText(pathRect, Qt::AlignVCenter, RowText::elided(row.hit.relativePath, pathMetrics, Qt::ElideMiddle,
                                                                  available));
    painter->restore();
}
