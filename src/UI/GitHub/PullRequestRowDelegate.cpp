/*
 * Draws a pull request as a rounded card with three parts: state, number and author, then the
 * title, then the branches. sizeHint and paint each work out the same layout from the shared
 * margins, the same fonts' heights and titleLines. A change to spacing, font size or wrapping in
 * one must be made in the other, or the text no longer fits its card.
 */
#include "UI/GitHub/PullRequestRowDelegate.h"

#include "Core/Models/GitHubModels.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/GitHub/PullRequestListModel.h"
#include "UI/GitHub/PullRequestStateStyle.h"
#include "UI/Sheets/SheetStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

// The outer margin lies between row and card at the left and right, where the vertical gap is a
// fixed 2. The inner margin lies between the card and its content on all four sides.
constexpr int outerMargin = 8;
constexpr int innerMargin = 10;
constexpr int lineSpacing = 5;

// The title wrapped into at most two lines, the second elided; only what two lines hold is laid out.
QStringList titleLines(const QString& fullTitle, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // Shortens a long title before layout; for a width of 300 the limit passed is 600.
    const QString title = RowText::window(fullTitle, QFontMetricsF(font), 2.0 * width);
    QTextLayout layout(title, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The line's length is known only once its width is set, so this must come before
        // textLength is read.
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The second line takes all the remaining text, not just what Qt would fit on it, so
            // that the elision mark appears when something is cut off.
            lines.append(metrics.elidedText(title.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(title.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QSize PullRequestRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto pr = index.data(PullRequestListModel::pullRequestRole).value<GitHubPullRequest>();
    // Takes 8 + 10 off each side, so a row of 400 leaves 364, the same as the content width in
    // paint. The lower bound of 120 keeps the wrapping usable when the row has little or no width
    // yet.
    const int width = std::max(120, option.rect.width() - 2 * (outerMargin + innerMargin));
    const QFont titleFont = DesignFonts::system(12.5, QFont::DemiBold);
    const int titleHeight = int(titleLines(pr.title, titleFont, width).size()) * QFontMetrics(titleFont).height();
    // The final 4 is the 2 that paint trims from the card at the top and at the bottom. With text
    // heights of 14, 32 and 13 the sum is 20 + 14 + 32 + 13 + 10 + 4 = 93.
    const int height = innerMargin * 2 + QFontMetrics(DesignFonts::system(11)).height() + titleHeight +
                       QFontMetrics(DesignFonts::monospaced(10.5)).height() + 2 * lineSpacing + 4;
    return {option.rect.width(), height};
}

void PullRequestRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto pr = index.data(PullRequestListModel::pullRequestRole).value<GitHubPullRequest>();
    const bool selected = index.data(PullRequestListModel::isSelectedRole).toBool();
    // The view hands the same painter to other rows, so its pen, font and render hints are put
    // back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRectF card = QRectF(option.rect).adjusted(outerMargin, 2, -outerMargin, -2);
    QPainterPath shape;
    // The inset is half the 0.75 pen width, which keeps the selected card's outline inside the
    // card.
    shape.addRoundedRect(card.adjusted(0.375, 0.375, -0.375, -0.375), 8, 8);
    const QColor accent = option.palette.color(QPalette::Highlight);
    const QColor cardFill = selected ? SheetStyle::withOpacity(accent, 0.15) : SheetStyle::primary(option.palette, 0.025);
    painter->fillPath(shape, cardFill);
    if (selected) painter->strokePath(shape, QPen(SheetStyle::withOpacity(accent, 0.42), 0.75));
    // The card's texts and badges are chosen against its fill, the selected card's tint included.
    const QPalette palette = RowPainting::paletteOnGround(
        option.palette, TextContrast::laidOver(cardFill, RowPainting::rowGround(option, false)));

    const QRect content = card.toRect().adjusted(innerMargin, innerMargin, -innerMargin, -innerMargin);
    int y = content.top();

    // Line 1: state, number, draft badge, author.
    const QFont numberFont = DesignFonts::monospaced(11, QFont::DemiBold);
    const QFont authorFont = DesignFonts::system(10.5);
    const int lineHeight = QFontMetrics(DesignFonts::system(11)).height();
    const qreal dpr = painter->device()->devicePixelRatioF();
    const QPixmap state = symbolPixmap(PullRequestStateStyle::symbol(pr), QSizeF(12, 12),
                                       PullRequestStateStyle::color(pr, palette), dpr);
    int x = content.left();
    // Centres the 12-pixel symbol in the line: at a line height of 14 it moves down by 1.
    painter->drawPixmap(QPoint(x, y + (lineHeight - 12) / 2), state);
    x += 12 + 6;
    painter->setFont(numberFont);
    painter->setPen(ForegroundStyle::secondary(palette));
    const QString number = u'#' + QString::number(pr.number);
    painter->drawText(QRect(x, y, content.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, number);
    x += QFontMetrics(numberFont).horizontalAdvance(number) + 6;
    if (pr.isDraft()) {
        const QFont badgeFont = DesignFonts::system(9.5, QFont::DemiBold);
        // The extra 10 leaves 5 on each side of the word; corners of half the badge's height round
        // off its ends.
        const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(QStringLiteral("Draft")) + 10;
        const int badgeHeight = QFontMetrics(badgeFont).height() + 2;
        const QRectF badge(x, y + (lineHeight - badgeHeight) / 2.0, badgeWidth, badgeHeight);
        QPainterPath capsule;
        capsule.addRoundedRect(badge, badgeHeight / 2.0, badgeHeight / 2.0);
        const QColor badgeFill = SheetStyle::primary(palette, 0.08);
        painter->fillPath(capsule, badgeFill);
        painter->setFont(badgeFont);
        painter->setPen(ForegroundStyle::signal(ForegroundStyle::secondary(palette), palette, badgeFill));
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("Draft"));
        // The badge changed the pen, and the author's name below is drawn with whatever pen is
        // set.
        painter->setPen(ForegroundStyle::secondary(palette));
    }
    painter->setFont(authorFont);
    painter->drawText(QRect(content.left(), y, content.width(), lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                      u'@' + pr.user.login);
    y += lineHeight + lineSpacing;

    // Line 2: the title.
    const QFont titleFont = DesignFonts::system(12.5, selected ? QFont::DemiBold : QFont::Medium);
    painter->setFont(titleFont);
    painter->setPen(ForegroundStyle::primary(palette));
    const int titleLineHeight = QFontMetrics(titleFont).height();
    // The lines are broken with the semi-bold font even when the title is drawn in medium. The
    // breaks then match the height from sizeHint and do not move when the row is selected.
    for (const QString& line : titleLines(pr.title, DesignFonts::system(12.5, QFont::DemiBold), content.width())) {
        painter->drawText(QRect(content.left(), y, content.width(), titleLineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleLineHeight;
    }
    y += lineSpacing;

    // Line 3: head → base.
    const QFont branchFont = DesignFonts::monospaced(10.5);
    const int branchHeight = QFontMetrics(branchFont).height();
    painter->setFont(branchFont);
    painter->setPen(ForegroundStyle::tertiary(palette));
    const QFontMetrics branchMetrics(branchFont);
    // The head branch gets at most half the width less 10, which leaves room for the arrow and the
    // base branch. At 364 that is 172; the arrow starts at 176 and the base at 189, with 174 left
    // for it. A shorter head gives the base more. Eliding in the middle keeps both ends of a name
    // readable.
    const QString head = RowText::elided(pr.head.ref, branchMetrics, Qt::ElideMiddle, content.width() / 2 - 10);
    painter->drawText(QRect(content.left(), y, content.width(), branchHeight), Qt::AlignLeft | Qt::AlignVCenter, head);
    x = content.left() + branchMetrics.horizontalAdvance(head) + 4;
    painter->drawPixmap(QPoint(x, y + (branchHeight - 9) / 2),
                        symbolPixmap(u"arrow.right", QSizeF(9, 9), ForegroundStyle::tertiary(palette), dpr));
    x += 9 + 4;
    painter->drawText(QRect(x, y, content.right() - x, branchHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(pr.base.ref, branchMetrics, Qt::ElideMiddle, content.right() - x));
    painter->restore();
}
