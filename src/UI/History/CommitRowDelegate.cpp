/*
 * Draws the rows of a commit list and answers for their size and tooltips. rowHeight and layout
 * add up the same heights, measured once in the constructor, and paint and helpEvent both call
 * layout on the row's rectangle, so the signature badge is hovered exactly where it is drawn.
 * layout places the graph, the card and its lines, then hands the last line to layoutMetaLine,
 * which drops parts until the rest fits; a dropped part stays an empty rectangle that paint skips.
 * Selection comes from the store, commits and lane count from the model. The load-more row is
 * sorted out before a commit is looked up.
 */
#include "UI/History/CommitRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RefPillView.h"
#include "UI/DesignSystem/RelativeDateText.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/History/CommitGraphCell.h"
#include "UI/History/CommitListModel.h"
#include "UI/Support/PlainToolTip.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

using KelvoTheme::withOpacity;

constexpr qreal graphGap = 8;
constexpr qreal trailingPadding = 8;
constexpr qreal outerVerticalPadding = 2;
constexpr qreal cardPadding = 8;
constexpr qreal cardRadius = 7;
constexpr qreal lineSpacing = 4;
constexpr qreal metaSpacing = 7;
constexpr qreal pillSpacing = 4;
// The least room worth giving to a pill whose name has to be shortened. A pill that is naturally
// narrower than this is still drawn in full.
constexpr qreal minimumPillWidth = 48;
constexpr qreal avatarSize = 16;
// The side of the drawn symbol. layoutMetaLine reserves 2 more, so the symbol of 10 sits in a
// square of 12 with 1 to spare on each side.
constexpr qreal signaturePoints = 10;
constexpr qreal shaHorizontalPadding = 5;
constexpr qreal shaVerticalPadding = 1;
constexpr int minimumHeightWithPills = 70;
constexpr int minimumHeightWithoutPills = 54;
constexpr qreal loadMorePadding = 12;
constexpr qreal loadMoreButtonPadding = 3;

qreal textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

QColor accent(const QPalette& palette) { return StandardColors::accent(palette); }

// Every status but valid gets the shield. The status none does not reach the painter, because
// layoutMetaLine leaves the signature rectangle empty for it.
QString signatureSymbol(CommitSignatureStatus status) {
    return status == CommitSignatureStatus::valid ? QStringLiteral("checkmark.seal.fill")
                                                  : QStringLiteral("exclamationmark.shield.fill");
}

QColor signatureColor(CommitSignatureStatus status, const QPalette& palette) {
    return status == CommitSignatureStatus::valid ? KelvoTheme::aquamarine()
                                                  : StandardColors::color(StandardColors::Name::orange, palette);
}

}  // namespace

// The store and the model are kept by reference and must outlive the delegate. Members are
// initialised in the order the class declares them, so the fonts have to stay declared before the
// heights measured from them. A badge with a one-letter name gives the height used for all pills,
// and the subject's height comes from the heavier selected font, so selecting a row does not move
// its lines. The meta line is as high as its tallest part: with a SHA text 13 high (15 padded) and
// an author text 14 high, the avatar's 16 wins.
CommitRowDelegate::CommitRowDelegate(WorkspaceStore& store, const CommitListModel& model, QObject* parent)
    : QStyledItemDelegate(parent),
      m_store(store),
      m_model(model),
      m_subjectFont(DesignFonts::system(12.5, QFont::Medium)),
      m_selectedSubjectFont(DesignFonts::system(12.5, QFont::DemiBold)),
      m_initialsFont(DesignFonts::system(8.5, QFont::Bold)),
      m_authorFont(DesignFonts::system(11)),
      m_dateFont(DesignFonts::system(10.5)),
      m_shaFont(DesignFonts::monospaced(10.5, QFont::Medium)),
      m_loadMoreFont(DesignFonts::system(11.5, QFont::Medium)),
      m_pillHeight(RefPillView::naturalSize(CommitRefBadge{.name = QStringLiteral("x")}).height()),
      m_subjectHeight(std::ceil(QFontMetricsF(m_selectedSubjectFont).height())),
      m_metaHeight(std::max({avatarSize, std::ceil(QFontMetricsF(m_shaFont).height()) + 2 * shaVerticalPadding,
                             std::ceil(QFontMetricsF(m_authorFont).height())})) {}

int CommitRowDelegate::rowHeight(bool hasRefBadges) const {
    const qreal content = (hasRefBadges ? m_pillHeight + lineSpacing : 0) + m_subjectHeight + lineSpacing + m_metaHeight;
    const qreal needed = std::ceil(content + 2 * cardPadding + 2 * outerVerticalPadding);
    return std::max(int(needed), hasRefBadges ? minimumHeightWithPills : minimumHeightWithoutPills);
}

// The button's own height plus 12 above and below. A title 14 high gives a button of 20 and a row
// of 44; loadMoreButton then centres the button in it.
int CommitRowDelegate::loadMoreRowHeight() const {
    return int(std::ceil(2 * loadMorePadding + QFontMetricsF(m_loadMoreFont).height() + 2 * loadMoreButtonPadding));
}

// The width is the symbol, a gap of 4, the title and 8 at either end. paintLoadMore uses the same
// 0.9, 4 and 8 to place the symbol and the title, so a change here has to be made there too, or
// the title no longer fits its button.
QRectF CommitRowDelegate::loadMoreButton(const QRectF& row) const {
    const QFontMetricsF metrics(m_loadMoreFont);
    const qreal symbol = metrics.height() * 0.9;
    const QSizeF size(symbol + 4 + metrics.horizontalAdvance(CommitListModel::loadMoreTitle()) + 2 * 8,
                      metrics.height() + 2 * loadMoreButtonPadding);
    return QRectF(row.center().x() - size.width() / 2, row.center().y() - size.height() / 2, size.width(),
                  size.height());
}

void CommitRowDelegate::paintLoadMore(QPainter& painter, const QRectF& row, const QPalette& palette) const {
    const QRectF button = loadMoreButton(row);
    const QColor primary = ForegroundStyle::primary(palette);
    ShapePainting::fillAndStrokeInside(painter, button, 5, withOpacity(primary, 0.05), withOpacity(primary, 0.18));
    const QFontMetricsF metrics(m_loadMoreFont);
    const qreal symbolSize = metrics.height() * 0.9;
    const QRectF symbol(button.left() + 8, button.center().y() - symbolSize / 2, symbolSize, symbolSize);
    // Rendered at the device's pixel ratio, so that the symbol stays sharp on high-density
    // screens.
    painter.drawPixmap(symbol.topLeft(), symbolPixmap(QStringLiteral("arrow.down.circle"), symbol.size(), primary,
                                                      painter.device()->devicePixelRatioF()));
    painter.setFont(m_loadMoreFont);
    painter.setPen(primary);
    // The rectangle runs to the button's edge, so it holds the title and the right padding of 8,
    // which gives the text some slack.
    painter.drawText(QRectF(symbol.right() + 4, button.top(), button.right() - symbol.right() - 4, button.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, CommitListModel::loadMoreTitle());
}

// The height depends on whether there are ref badges, not on how many: pills that find no room are
// left out rather than wrapped onto a second line. The width is just the one offered, since layout
// adapts to it.
QSize CommitRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (m_model.isLoadMoreRow(index.row())) return {option.rect.width(), loadMoreRowHeight()};
    const bool hasBadges = !m_model.commit(index.row()).refBadges.isEmpty();
    return {option.rect.width(), rowHeight(hasBadges)};
}

QColor CommitRowDelegate::columnBackground(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const qreal mix = 0.4;
    return QColor::fromRgbF(window.redF() + (base.redF() - window.redF()) * mix,
                            window.greenF() + (base.greenF() - window.greenF()) * mix,
                            window.blueF() + (base.blueF() - window.blueF()) * mix);
}

CommitRowDelegate::Layout CommitRowDelegate::layout(const QRectF& row, const Commit& commit, int totalLanes) const {
    Layout parts;
    parts.laneSpacing = CommitGraphCell::fittedLaneSpacing(totalLanes, row.width());
    parts.graph = QRectF(row.left(), row.top(), CommitGraphCell::columnWidth(totalLanes, parts.laneSpacing), row.height());
    // The card takes what the graph leaves. In a row 400 wide with a graph of 40 it starts at 48
    // and is 344 wide, ending 8 before the row's edge. A graph that leaves no room gives a width
    // of 0, not a negative one.
    parts.card = QRectF(parts.graph.right() + graphGap, row.top() + outerVerticalPadding,
                        std::max(0.0, row.right() - trailingPadding - parts.graph.right() - graphGap),
                        row.height() - 2 * outerVerticalPadding);
    // In a card narrower than 16 this width turns negative. The pill rectangle then counts as
    // empty and layoutMetaLine places nothing.
    const QRectF content = parts.card.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    const bool hasBadges = !commit.refBadges.isEmpty();
    const qreal contentHeight =
        (hasBadges ? m_pillHeight + lineSpacing : 0) + m_subjectHeight + lineSpacing + m_metaHeight;
    // Where the minimum height leaves the card more room than its lines need, the spare is split
    // above and below. In a row too low for them the lines start at the top padding instead of
    // above it.
    qreal y = content.top() + std::max(0.0, (content.height() - contentHeight) / 2);
    if (hasBadges) {
        parts.pills = QRectF(content.left(), y, content.width(), m_pillHeight);
        y += m_pillHeight + lineSpacing;
    }
    parts.subject = QRectF(content.left(), y, content.width(), m_subjectHeight);
    y += m_subjectHeight + lineSpacing;
    layoutMetaLine(parts, commit, QRectF(content.left(), y, content.width(), m_metaHeight));
    return parts;
}

// Works in two passes: first it decides from the widths alone which parts stay, then it places
// those, from the right edge inwards for the SHA, signature and date and from the left for the
// avatar. The author gets what remains between them. Parts that go keep the empty rectangle they
// were created with.
void CommitRowDelegate::layoutMetaLine(Layout& parts, const Commit& commit, const QRectF& line) const {
    const qreal middle = line.center().y();
    const QString sha = commit.shortSHA();
    const qreal shaWidth = textWidth(m_shaFont, sha) + 2 * shaHorizontalPadding;
    const qreal shaHeight = QFontMetricsF(m_shaFont).height() + 2 * shaVerticalPadding;
    const qreal signatureSide = signaturePoints + 2;
    const qreal dateWidth = std::ceil(textWidth(m_dateFont, dateText(commit)));
    // The least the author is worth showing at: the whole name if it is short, otherwise room for
    // about two wide letters and the ellipsis. The real width is set at the end and can be larger.
    const qreal shortestAuthor =
        std::min(textWidth(m_authorFont, commit.authorName), textWidth(m_authorFont, QStringLiteral("Wm\u2026")));

    // Each step drops one more part: the author, the signature, the date, the avatar, the SHA.
    const bool isSigned = commit.signatureStatus != CommitSignatureStatus::none;
    // A part stays while dropped is below its step number, so a lower number goes sooner. Take an
    // avatar of 16, a shortest author of 30, a date of 60, a signature of 12 and a SHA of 55:
    // together they need 198. On a line of 150 the author goes first, leaving 164, then the
    // signature, leaving 145, which fits. For an unsigned commit the second step frees nothing and
    // the loop simply goes on.
    int dropped = 0;
    const auto shows = [&dropped](int step) { return dropped < step; };
    const auto needed = [&] {
        qreal width = 0;
        const auto add = [&width](qreal part) { width += (width > 0 ? metaSpacing : 0) + part; };
        if (shows(4)) add(avatarSize);
        if (shows(1)) add(shortestAuthor + 4 - metaSpacing);  // the author keeps only 4 from the date
        if (shows(3)) add(dateWidth);
        if (isSigned && shows(2)) add(signatureSide);
        if (shows(5)) add(shaWidth);
        return width;
    };
    while (dropped < 5 && needed() > line.width()) ++dropped;
    // With all five steps dropped the need is 0, so this holds only for a line of negative width.
    if (needed() > line.width()) return;

    // right is the edge the next part may reach, already a gap of 7 short of the part placed
    // before. With the widths from the example above on a line from 0 to 200, the SHA starts at
    // 145, the signature at 126 and the date at 59. The author then runs from 23 to 55: the 7 is
    // given back and 4 taken instead.
    qreal right = line.right();
    if (shows(5)) {
        parts.sha = QRectF(right - shaWidth, middle - shaHeight / 2, shaWidth, shaHeight);
        right = parts.sha.left() - metaSpacing;
    }
    if (isSigned && shows(2)) {
        parts.signature = QRectF(right - signatureSide, middle - signatureSide / 2, signatureSide, signatureSide);
        right = parts.signature.left() - metaSpacing;
    }
    if (shows(3)) {
        parts.date = QRectF(right - dateWidth, line.top(), dateWidth, line.height());
        right = parts.date.left() - metaSpacing;
    }
    qreal left = line.left();
    if (shows(4)) {
        parts.avatar = QRectF(left, middle - avatarSize / 2, avatarSize, avatarSize);
        left = parts.avatar.right() + metaSpacing;
    }
    // At least 4 between the author and the date.
    if (shows(1)) parts.author = QRectF(left, line.top(), std::max(0.0, right + metaSpacing - 4 - left), line.height());
}

// Both the measuring in layoutMetaLine and the drawing in paint take the text from here, so the
// date's rectangle suits what is drawn in it.
QString CommitRowDelegate::dateText(const Commit& commit) const { return relativeDateText(commit.date); }

QString CommitRowDelegate::signatureTooltip(const Commit& commit) {
    const QString text = label(commit.signatureStatus);
    return commit.signer.isEmpty() ? text : text + QStringLiteral(" \u00B7 ") + commit.signer;
}

// Draws from back to front: graph, card or separator, then pills and texts, since the card's tint
// would otherwise lie over them. The view hands one painter from row to row, so both branches save
// and restore it to keep pens, fonts and hints from leaking into the next row.
void CommitRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (m_model.isLoadMoreRow(index.row())) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintLoadMore(*painter, option.rect, option.palette);
        painter->restore();
        return;
    }
    const Commit& commit = m_model.commit(index.row());
    const QPalette& palette = option.palette;
    // The highlight follows the store's selected commit, not the view's selection state in option,
    // and no selection matches no row.
    const auto selected = m_store.selectedCommitID();
    const bool isSelected = selected && *selected == commit.id;
    const Layout parts = layout(option.rect, commit, m_model.totalLanes());
    const QColor primary = ForegroundStyle::primary(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    const QColor accentColor = accent(palette);
    const QColor cardTint = withOpacity(accentColor, 0.15);
    // What the row's texts and badges stand on: the column, or the selected card's tint over it.
    const QColor ground = isSelected ? TextContrast::laidOver(cardTint, columnBackground(palette)) : columnBackground(palette);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The graph gets the plain column colour even in a selected row, because the tint covers only
    // the card beside it.
    CommitGraphCell(commit, m_model.totalLanes(), isSelected, parts.laneSpacing)
        .paint(*painter, parts.graph, columnBackground(palette));

    if (isSelected) {
        ShapePainting::fillAndStrokeInside(*painter, parts.card, cardRadius, cardTint,
                                           withOpacity(accentColor, 0.42));
    } else if (index.row() < m_model.commits().size() - 1) {
        // A selected card has its own outline, and the last commit has no commit row below to be
        // parted from, so neither gets a separator.
        painter->setPen(QPen(withOpacity(palette.color(QPalette::Mid), 0.4), 1));
        // bottom() of an integer rectangle is its last pixel row, and the half puts the pen of 1
        // on the middle of it: a row at 0 with a height of 54 gives 53.5, which fills 53 to 54 and
        // stays inside the row.
        const qreal y = option.rect.bottom() + 0.5;
        painter->drawLine(QPointF(parts.card.left(), y), QPointF(option.rect.right(), y));
    }

    // Ref pills, each at its natural width; the last one that fits shortens its name with "…" at the card's
    // edge rather than widening the row.
    if (!parts.pills.isEmpty()) {
        painter->save();
        painter->setClipRect(parts.pills);
        qreal x = parts.pills.left();
        for (const CommitRefBadge& badge : commit.refBadges) {
            if (x >= parts.pills.right()) break;
            // Measured no further than the room left (or a readable pill's width): a pill left too little room
            // to read is not drawn, rather than drawn as a stub.
            const qreal room = parts.pills.right() - x;
            const qreal width = RefPillView::naturalSize(badge, std::max(room, minimumPillWidth)).width();
            // In a room of 35 a pill 30 wide is still drawn whole, while one measured at 48 or
            // more is left out. Stopping here, rather than trying a shorter badge further on,
            // keeps the pills shown in the commit's own order.
            if (room < std::min(width, minimumPillWidth)) break;
            RefPillView::paint(*painter, QRectF(x, parts.pills.top(), std::min(width, parts.pills.right() - x),
                                                parts.pills.height()), badge, palette, ground);
            x += width + pillSpacing;
        }
        painter->restore();
    }

    const QFont& subjectFont = isSelected ? m_selectedSubjectFont : m_subjectFont;
    painter->setFont(subjectFont);
    painter->setPen(primary);
    painter->drawText(parts.subject, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      RowText::elided(commit.subject, QFontMetricsF(subjectFont), Qt::ElideRight,
                                      parts.subject.width()));

    if (!parts.avatar.isEmpty()) {
        painter->setPen(Qt::NoPen);
        // The lane's colour deepens where the white initials would not read on it.
        painter->setBrush(TextContrast::readable(
            TextContrast::laidOver(withOpacity(KelvoTheme::laneColor(commit.graph.colorIndex), 0.88), ground), Qt::white));
        painter->drawEllipse(parts.avatar);
        painter->setFont(m_initialsFont);
        painter->setPen(Qt::white);
        painter->drawText(parts.avatar, Qt::AlignCenter | Qt::TextSingleLine, commit.authorInitials());
    }

    // This pen serves both the author and the date, which change only the font. It is fitted to
    // the ground because the selected card's tint alters the contrast.
    painter->setPen(TextContrast::readable(secondary, ground));
    if (!parts.author.isEmpty()) {
        painter->setFont(m_authorFont);
        painter->drawText(parts.author, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          RowText::elided(commit.authorName, QFontMetricsF(m_authorFont), Qt::ElideRight,
                                          parts.author.width()));
    }
    if (!parts.date.isEmpty()) {
        painter->setFont(m_dateFont);
        painter->drawText(parts.date, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, dateText(commit));
    }

    if (!parts.signature.isEmpty()) {
        const QRectF symbol(parts.signature.center() - QPointF(signaturePoints / 2, signaturePoints / 2),
                            QSizeF(signaturePoints, signaturePoints));
        painter->drawPixmap(symbol.topLeft(),
                            symbolPixmap(signatureSymbol(commit.signatureStatus), symbol.size(),
                                         signatureColor(commit.signatureStatus, palette),
                                         painter->device()->devicePixelRatioF()));
    }

    if (!parts.sha.isEmpty()) {
        // The fill is translucent, so the colour behind the SHA depends on the ground as well;
        // that is why onFill is given both.
        const QColor shaFill = isSelected ? withOpacity(accentColor, 0.14) : withOpacity(primary, 0.08);
        painter->setPen(Qt::NoPen);
        painter->setBrush(shaFill);
        painter->drawRoundedRect(parts.sha, 4, 4);
        painter->setFont(m_shaFont);
        // The hash's digits are small and thin: their strongest pixels fall well short of the pen.
        painter->setPen(TextContrast::onFill(isSelected ? accentColor : secondary, shaFill, ground,
                                             TextContrast::targetForSmallText));
        painter->drawText(parts.sha, Qt::AlignCenter | Qt::TextSingleLine, commit.shortSHA());
    }
    painter->restore();
}

bool CommitRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    if (!event || event->type() != QEvent::ToolTip || !index.isValid() || m_model.isLoadMoreRow(index.row())) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const Commit& commit = m_model.commit(index.row());
    // Recomputed from the same rectangle, commit and lane count as in paint. The event's position
    // is in the viewport's coordinates, like option.rect, so the two compare directly.
    const Layout parts = layout(option.rect, commit, m_model.totalLanes());
    if (!parts.signature.isEmpty() && parts.signature.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), plainToolTip(signatureTooltip(commit)), view);
        return true;
    }
    // Away from the badge, a tooltip still up from it is taken down. Returning true without
    // calling the base class also means that no tooltip from the model's own role appears on
    // commit rows.
    QToolTip::hideText();
    event->ignore();
    return true;
}
