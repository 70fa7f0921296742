/*
 * Paints a merge request as a card: a state symbol, the wrapped title with an optional draft
 * badge, and a line of iid, author and branches. The model supplies the request and tells whether
 * it is selected, which tints the card. sizeHint and paint both build on titleWidth, titleLines
 * and the constants below, so the height asked for matches what is painted; a change to the layout
 * in one must be repeated in the other.
 */
#include "UI/GitLab/MergeRequestRowDelegate.h"

#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/WrappedLines.h"
#include "UI/GitLab/GitLabStateStyle.h"
#include "UI/GitLab/MergeRequestListModel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QFontMetricsF>
#include <QListView>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal outerPadding = 8;
// Split in halves above and below each card, so neighbouring cards stand 3 apart.
constexpr qreal rowGap = 3;
constexpr qreal horizontalPadding = 10;
constexpr qreal verticalPadding = 8;
constexpr qreal symbolSize = 14;
constexpr qreal itemSpacing = 9;
constexpr qreal lineSpacing = 3;
constexpr qreal badgeSpacing = 6;
const QString draftBadge = QStringLiteral("Draft");

}  // namespace

// Model and view are kept by reference and must outlive the delegate. The fonts are made once
// here, so measuring and painting use the same ones.
MergeRequestRowDelegate::MergeRequestRowDelegate(const MergeRequestListModel& model, const QListView& view,
                                                 QObject* parent)
    : QStyledItemDelegate(parent),
      m_model(model),
      m_view(view),
      m_titleFont(DesignFonts::system(12.5, QFont::DemiBold)),
      m_badgeFont(DesignFonts::system(9.5, QFont::DemiBold)),
      m_iidFont(DesignFonts::monospaced(10.5)),
      m_authorFont(DesignFonts::system(10.5)),
      m_branchFont(DesignFonts::monospaced(10)) {}

qreal MergeRequestRowDelegate::titleWidth(bool isDraft) const {
    // A viewport 300 wide leaves 300 - 16 - 20 - 14 - 9 = 241 for the title. A draft gives up the
    // badge's text width, 10 for its inner margins and the gap of 6 on each line, not only on the
    // last.
    qreal width = m_view.viewport()->width() - 2 * outerPadding - 2 * horizontalPadding - symbolSize - itemSpacing;
    if (isDraft) width -= QFontMetricsF(m_badgeFont).horizontalAdvance(draftBadge) + 10 + badgeSpacing;
    // The lower bound keeps a very narrow viewport from passing a zero or negative width to the
    // wrapping.
    return std::max(40.0, width);
}

QStringList MergeRequestRowDelegate::titleLines(const QString& title, qreal width) const {
    return wrappedLines(title, m_titleFont, width, 2);
}

QSize MergeRequestRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const GitLabMergeRequest& request = m_model.mergeRequest(index.row());
    const qreal titleHeight =
        titleLines(request.title, titleWidth(request.isDraft())).size() * QFontMetricsF(m_titleFont).height();
    // The branch font is left out, being the iid's face in a smaller size.
    const qreal detailHeight = std::max(QFontMetricsF(m_iidFont).height(), QFontMetricsF(m_authorFont).height());
    // With two title lines of 15 and a detail line of 13 this is 16 + 30 + 3 + 13 + 3 = 65.
    // Fractions are rounded up below so that the last line is not clipped.
    const qreal height = 2 * verticalPadding + titleHeight + lineSpacing + detailHeight + rowGap;
    return {m_view.viewport()->width(), int(std::ceil(height))};
}

void MergeRequestRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GitLabMergeRequest& request = m_model.mergeRequest(index.row());
    const QPalette& palette = option.palette;
    const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
    // The view uses one painter for many rows, so the font, pen and render hint changed here are
    // put back by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRectF card = QRectF(option.rect).adjusted(outerPadding, rowGap / 2, -outerPadding, -rowGap / 2);
    const bool selected = m_model.isSelected(index.row());
    // An unselected card has a transparent fill instead of a separate case, so the contrast
    // calculations below take the same path for both.
    const QColor cardFill = selected ? SheetStyle::withOpacity(orange, 0.16) : QColor(Qt::transparent);
    if (selected) ShapePainting::fillAndStrokeInside(*painter, card, 7, cardFill, SheetStyle::withOpacity(orange, 0.35));
    // Every text of the row sits on the card, tinted while it is selected.
    const auto onCard = [&](const QColor& color) {
        return TextContrast::onFill(color, cardFill, palette.color(QPalette::Base));
    };

    const QRectF content = card.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    // Rendered for the device's pixel ratio, which keeps the symbol sharp on high-density screens.
    const QPixmap symbol = symbolPixmap(GitLabStateStyle::mergeRequestSymbol(request.state), {symbolSize, symbolSize},
                                        GitLabStateStyle::mergeRequestColor(request.state, palette),
                                        painter->device()->devicePixelRatioF());
    painter->drawPixmap(QPointF(content.left(), content.top() + 2), symbol);

    const qreal textLeft = content.left() + symbolSize + itemSpacing;
    const QFontMetricsF titleMetrics(m_titleFont);
    const QStringList lines = titleLines(request.title, titleWidth(request.isDraft()));
    painter->setFont(m_titleFont);
    painter->setPen(onCard(ForegroundStyle::primary(palette)));
    qreal y = content.top();
    for (const QString& line : lines) {
        // drawText with a point places the baseline there, so the ascent is added to the top of
        // the line.
        painter->drawText(QPointF(textLeft, y + titleMetrics.ascent()), line);
        y += titleMetrics.height();
    }
    if (request.isDraft()) {
        const qreal lastWidth = titleMetrics.horizontalAdvance(lines.last());
        const QFontMetricsF badgeMetrics(m_badgeFont);
        // The badge follows the last title line. y has already moved past that line, so one title
        // height is taken off again; the rest centres the badge. With a title height of 16 and
        // badge text of 12, the badge is 14 high and starts 1 below the line's top.
        const QRectF badge(textLeft + lastWidth + badgeSpacing, y - titleMetrics.height() + (titleMetrics.height() - badgeMetrics.height() - 2) / 2,
                           badgeMetrics.horizontalAdvance(draftBadge) + 10, badgeMetrics.height() + 2);
        ShapePainting::fillCapsule(*painter, badge, SheetStyle::withOpacity(ForegroundStyle::primary(palette), 0.08));
        painter->setFont(m_badgeFont);
        // Two layers lie under this text: the badge's fill on top of the card, itself laid over
        // the base colour. The contrast is measured against both.
        painter->setPen(TextContrast::onFill(ForegroundStyle::secondary(palette),
                                             SheetStyle::withOpacity(ForegroundStyle::primary(palette), 0.08),
                                             TextContrast::laidOver(cardFill, palette.color(QPalette::Base))));
        painter->drawText(badge, Qt::AlignCenter, draftBadge);
    }

    y += lineSpacing;
    const QFontMetricsF iidMetrics(m_iidFont);
    const QFontMetricsF authorMetrics(m_authorFont);
    // The larger ascent gives one baseline for the whole line, so texts in different fonts sit
    // level.
    const qreal baseline = y + std::max(iidMetrics.ascent(), authorMetrics.ascent());
    qreal x = textLeft;
    const QString iid = QStringLiteral("!%1").arg(request.iid);
    painter->setFont(m_iidFont);
    painter->setPen(onCard(ForegroundStyle::secondary(palette)));
    painter->drawText(QPointF(x, baseline), iid);
    x += iidMetrics.horizontalAdvance(iid) + 6;
    // The iid and author are placed first and the branches get the width that remains.
    const QString author = RowText::window(QStringLiteral("\u00B7 @") + request.author.username, authorMetrics,
                                           content.right() - x, Qt::ElideNone);
    painter->setFont(m_authorFont);
    painter->drawText(QPointF(x, baseline), author);
    x += authorMetrics.horizontalAdvance(author) + 6;
    const QString branches = request.sourceBranch + QStringLiteral(" \u2192 ") + request.targetBranch;
    painter->setFont(m_branchFont);
    painter->setPen(onCard(ForegroundStyle::tertiary(palette)));
    // Cutting in the middle keeps the start of the source and the end of the target branch. x may
    // already lie past the right edge, for example 284 against 280, and the bound turns that -4
    // into 0.
    painter->drawText(QPointF(x, baseline),
                      RowText::elided(branches, QFontMetricsF(m_branchFont), Qt::ElideMiddle,
                                      std::max(0.0, content.right() - x)));
    painter->restore();
}
