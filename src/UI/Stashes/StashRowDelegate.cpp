/*
 * Measures and paints stash cards from the model's rows, with the highlight taken from the store.
 * sizeHint() and paint() share the same fonts, paddings and line wrapping, and must change
 * together or texts will overlap or leave gaps. Both wrap the message in the heavier selected
 * font, so choosing a stash never changes a row's height or line breaks.
 */
#include "UI/Stashes/StashRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RelativeDateText.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/WholeTailText.h"
#include "UI/DesignSystem/WrappedLines.h"
#include "UI/Stashes/StashListModel.h"

#include <QFontMetricsF>
#include <QListView>
#include <QPainter>

#include <cmath>

namespace {

using KelvoTheme::withOpacity;

// The outer padding lies beside the card and the card padding inside it. Row spacing is split,
// half above and half below the card.
constexpr qreal outerHorizontalPadding = 8;
constexpr qreal rowSpacing = 4;
constexpr qreal cardPadding = 10;
constexpr qreal lineSpacing = 4;
constexpr qreal cornerRadius = 8;
constexpr int messageLineLimit = 2;

}  // namespace

StashRowDelegate::StashRowDelegate(WorkspaceStore& store, const StashListModel& model, const QListView& view,
                                   QObject* parent)
    : QStyledItemDelegate(parent),
      m_store(store),
      m_model(model),
      m_view(view),
      m_refFont(DesignFonts::monospaced(11, QFont::DemiBold)),
      m_dateFont(DesignFonts::system(10.5)),
      m_messageFont(DesignFonts::system(12.5, QFont::Medium)),
      m_selectedMessageFont(DesignFonts::system(12.5, QFont::DemiBold)),
      m_detailFont(DesignFonts::system(10.5)) {}

QString StashRowDelegate::detailText(const StashEntry& stash) { return stash.branchName + fileCountText(stash); }

// Kept apart from the branch so that paint() can shorten the branch alone. An empty list gives no
// text instead of a count of zero.
QString StashRowDelegate::fileCountText(const StashEntry& stash) {
    if (stash.files.isEmpty()) return {};
    return QStringLiteral("  \u00B7  ") + QString::number(stash.files.size()) + QStringLiteral(" file(s)");
}

// The text width inside the card: a viewport of 340 leaves 340 - 16 - 20 = 304. Below 36 the
// result would be negative, so it stops at 0.
qreal StashRowDelegate::cardWidth() const {
    return std::max(0.0, m_view.viewport()->width() - 2 * outerHorizontalPadding - 2 * cardPadding);
}

QStringList StashRowDelegate::messageLines(const QString& message, qreal width, const QFont& font) const {
    return wrappedLines(message, font, width, messageLineLimit);
}

QSize StashRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const StashEntry& stash = m_model.stash(index.row());
    // Always the selected font, even for a row that isn't chosen, because the view doesn't measure
    // again when the selection moves.
    const qsizetype messageLineCount = messageLines(stash.message, cardWidth(), m_selectedMessageFont).size();
    // Adds up what paint() walks through. With heights of 14 for the ref, 16 for each of two
    // message lines and 13 for the detail, it gives 14 + 4 + 32 + 4 + 13 + 20 + 4 = 91.
    const qreal height = QFontMetricsF(m_refFont).height() + lineSpacing +
                         messageLineCount * QFontMetricsF(m_selectedMessageFont).lineSpacing() + lineSpacing +
                         QFontMetricsF(m_detailFont).height() + 2 * cardPadding + rowSpacing;
    // Rounded up, as rounding down could cut into the last line.
    return {m_view.viewport()->width(), int(std::ceil(height))};
}

void StashRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const StashEntry& stash = m_model.stash(index.row());
    // Read at paint time, so a repaint is all it takes to move the highlight.
    const auto selected = m_store.selectedStash();
    const bool isSelected = selected && selected->id == stash.id;
    const QPalette& palette = option.palette;
    const QColor accent = StandardColors::accent(palette);
    const QColor primary = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(outerHorizontalPadding, rowSpacing / 2, -outerHorizontalPadding,
                                                     -rowSpacing / 2);
    const QColor cardFill = isSelected ? withOpacity(accent, 0.15) : withOpacity(primary, 0.03);
    ShapePainting::fillAndStrokeInside(*painter, card, cornerRadius, cardFill,
                                       isSelected ? withOpacity(accent, 0.42) : QColor(Qt::transparent));
    // The card's texts read on its tint as painted over the list.
    const QColor ground = TextContrast::laidOver(cardFill, RowPainting::rowGround(option, false));
    const QRectF content = card.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);

    // y is the top of the next line of text and moves down by the same steps that sizeHint() adds
    // up.
    qreal y = content.top();
    const qreal refHeight = QFontMetricsF(m_refFont).height();
    painter->setFont(m_refFont);
    painter->setPen(TextContrast::readable(accent, ground));
    painter->drawText(QRectF(content.left(), y, content.width(), refHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      stash.refName());
    painter->setFont(m_dateFont);
    painter->setPen(TextContrast::readable(secondary, ground));
    // Shares the ref name's rectangle, aligned to the right, so both sit on one line.
    painter->drawText(QRectF(content.left(), y, content.width(), refHeight), Qt::AlignRight | Qt::AlignVCenter,
                      relativeDateText(stash.date));
    y += refHeight + lineSpacing;

    // Only the drawing font depends on the selection; line height and wrapping below stay with the
    // selected font.
    const QFont& messageFont = isSelected ? m_selectedMessageFont : m_messageFont;
    const qreal messageLineHeight = QFontMetricsF(m_selectedMessageFont).lineSpacing();
    painter->setFont(messageFont);
    painter->setPen(primary);
    for (const QString& line : messageLines(stash.message, content.width(), m_selectedMessageFont)) {
        painter->drawText(QRectF(content.left(), y, content.width(), messageLineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += messageLineHeight;
    }
    y += lineSpacing;

    const qreal detailHeight = QFontMetricsF(m_detailFont).height();
    const qreal symbolSize = 10.5;
    // Centered on the detail line: at a height of 13 the symbol starts (13 - 10.5) / 2 = 1.25
    // lower. The device's pixel ratio keeps it sharp on scaled screens.
    painter->drawPixmap(QPointF(content.left(), y + (detailHeight - symbolSize) / 2),
                        symbolPixmap(QStringLiteral("arrow.triangle.branch"), {symbolSize, symbolSize}, secondary,
                                     painter->device()->devicePixelRatioF()));
    // Starts 4 past the symbol and gives up the same width on the right, so 304 leaves 289.5 for
    // the text.
    const QRectF detail(content.left() + symbolSize + 4, y, content.width() - symbolSize - 4, detailHeight);
    painter->setFont(m_detailFont);
    painter->setPen(secondary);
    painter->drawText(detail, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      wholeTailText(QFontMetricsF(m_detailFont), stash.branchName, fileCountText(stash), detail.width()));
    painter->restore();
}
