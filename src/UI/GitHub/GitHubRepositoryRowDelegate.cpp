/*
 * Draws a repository row as a card and reports clicks on its trailing button. Painting and hit
 * testing both take the button's rectangle from buttonRect, so the place drawn is the place that
 * reacts. The delegate keeps no state: the repository, its local copy and the clone in progress
 * are read from the model's roles at each call. Painting places the icon at the left and the
 * button at the right first, then fits the text between them, with a running x for what follows
 * the title and the branch.
 */
#include "UI/GitHub/GitHubRepositoryRowDelegate.h"

#include "Core/Models/GitHubModels.h"
#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/GitHub/GitHubRepositoryListModel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int rowHeight = 58;
// Split in half above and below the card, so neighbouring cards stand 6 apart and a row takes 58 +
// 6 = 64.
constexpr int rowGap = 6;
constexpr int horizontalInset = 12;
const QColor privateTint(0xf0, 0x8c, 0x1a);
const QColor green(0x28, 0xa7, 0x45);

// The title also sets the button's width, so buttonRect and paint both have to take it from here.
QString buttonTitle(const QModelIndex& index) {
    return index.data(GitHubRepositoryListModel::hasLocalCopyRole).toBool() ? QStringLiteral("Open Local")
                                                                             : QStringLiteral("Clone");
}

// A capsule badge; returns its width.
int paintBadge(QPainter* painter, const QString& text, const QFont& font, const QColor& textColor, const QColor& fill,
               QPoint topLeft, const QPalette& palette) {
    const QFontMetrics metrics(font);
    // Adds 6 on the left and right of the text and 1 above and below. The corner radius of half
    // the height makes the ends fully round.
    const QRectF badge(topLeft.x(), topLeft.y(), metrics.horizontalAdvance(text) + 12, metrics.height() + 2);
    QPainterPath capsule;
    capsule.addRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter->fillPath(capsule, fill);
    painter->setFont(font);
    painter->setPen(ForegroundStyle::signal(textColor, palette, fill));
    painter->drawText(badge, Qt::AlignCenter, text);
    return int(badge.width());
}

}  // namespace

QSize GitHubRepositoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height must not depend on the row, since the list is set to uniform item sizes.
    return {option.rect.width(), rowHeight + rowGap};
}

QRect GitHubRepositoryRowDelegate::buttonRect(const QRect& rowRect, const QModelIndex& index) {
    const QFont font = DesignFonts::system(11, QFont::Medium);
    // The 20 is padding and the 16 makes room for the Clone symbol; the same width rule serves
    // "Open Local", which has no symbol. A title 60 wide gives 96. In a row 600 wide and 64 high
    // at the origin, the card's right is 583, so the button starts at 583 - 12 - 96 = 475, and at
    // 31 - 11 = 20 from the top.
    const int width = QFontMetrics(font).horizontalAdvance(buttonTitle(index)) + 20 + 16;
    const int height = 22;
    const QRect card = rowRect.adjusted(16, rowGap / 2, -16, -rowGap / 2);
    return {card.right() - horizontalInset - width, card.center().y() - height / 2, width, height};
}

bool GitHubRepositoryRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) {
    // Acts on the release alone. Returning false for other events, other mouse buttons and places
    // outside the button leaves them unhandled here.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !buttonRect(option.rect, index).contains(mouse->position().toPoint()))
        return false;
    const bool local = index.data(GitHubRepositoryListModel::hasLocalCopyRole).toBool();
    // Returning true swallows the click without a signal. A row with a local copy passes this
    // test, so it can still be opened while a clone runs.
    if (!local && index.data(GitHubRepositoryListModel::isAnyCloningRole).toBool()) return true;  // disabled
    emit buttonClicked(index);
    return true;
}

void GitHubRepositoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto repository = index.data(GitHubRepositoryListModel::repositoryRole).value<GitHubRepository>();
    const bool local = index.data(GitHubRepositoryListModel::hasLocalCopyRole).toBool();
    const bool cloning = index.data(GitHubRepositoryListModel::isCloningRole).toBool();
    const bool anyCloning = index.data(GitHubRepositoryListModel::isAnyCloningRole).toBool();
    const QPalette& palette = option.palette;
    const qreal dpr = painter->device()->devicePixelRatioF();
    // The view hands over a painter it goes on using for other rows, so the pen, font and render
    // hint set below must be undone by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // Has to stay the same as the card in buttonRect, or the button would no longer line up with
    // its card.
    const QRect card = option.rect.adjusted(16, rowGap / 2, -16, -rowGap / 2);
    QPainterPath shape;
    // Moves the outline inward by half of the 0.75 pen width, so the stroke stays within the card.
    shape.addRoundedRect(QRectF(card).adjusted(0.375, 0.375, -0.375, -0.375), 10, 10);
    painter->fillPath(shape, SheetStyle::withOpacity(palette.color(QPalette::Base), 0.6));
    painter->strokePath(shape, QPen(SheetStyle::separator(palette, 0.7), 0.75));

    // Icon.
    const QColor tint = repository.isPrivate ? privateTint : KelvoTheme::cobalt();
    const QRectF iconBox(card.left() + horizontalInset, card.center().y() - 17, 34, 34);
    QPainterPath iconShape;
    iconShape.addRoundedRect(iconBox, 8, 8);
    painter->fillPath(iconShape, SheetStyle::withOpacity(tint, 0.13));
    // Half of the symbol's 15 on each axis, which centres it in the icon box.
    painter->drawPixmap(QPointF(iconBox.center().x() - 7.5, iconBox.center().y() - 7.5),
                        symbolPixmap(repository.isPrivate ? u"lock.fill" : u"globe", QSizeF(15, 15), tint, dpr));

    const QRect button = buttonRect(option.rect, index);
    // In a row starting at 0 the card begins at 16, the icon box spans 28 to 62, and the text
    // starts at 74.
    const int textLeft = int(iconBox.right()) + 12;
    const int textRight = button.left() - 12;

    // Title line.
    const QFont titleFont = DesignFonts::system(13.5, QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    const int titleTop = card.center().y() - titleMetrics.height() - 1;
    // Keeps 130 free for the badges, but gives the title at least 40. With text from 74 to 463 the
    // title gets 389 - 130 = 259. Eliding in the middle keeps both the start of the owner and the
    // end of the name readable.
    const QString title = RowText::elided(repository.fullName, titleMetrics, Qt::ElideMiddle,
                                          std::max(40, textRight - textLeft - 130));
    painter->setFont(titleFont);
    painter->setPen(ForegroundStyle::primary(palette));
    painter->drawText(QRect(textLeft, titleTop, textRight - textLeft, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    // Runs along the line from the end of the elided title; each badge starts 7 after what stands
    // before it.
    int x = textLeft + titleMetrics.horizontalAdvance(title) + 7;
    const QFont badgeFont = DesignFonts::system(10, QFont::Medium);
    // The 2 is the extra height paintBadge adds to its font, so the whole capsule is centred on
    // the title line and not just its text.
    const int badgeTop = titleTop + (titleMetrics.height() - QFontMetrics(badgeFont).height() - 2) / 2;
    x += paintBadge(painter, repository.isPrivate ? QStringLiteral("Private") : QStringLiteral("Public"), badgeFont,
                    ForegroundStyle::secondary(palette), SheetStyle::primary(palette, 0.07), QPoint(x, badgeTop), palette) + 7;
    if (local)
        paintBadge(painter, QStringLiteral("Cloned"), DesignFonts::system(10, QFont::DemiBold), green,
                   SheetStyle::withOpacity(green, 0.14), QPoint(x, badgeTop), palette);

    // Details line: default branch · description.
    const QFont branchFont = DesignFonts::monospaced(10.5);
    const int detailTop = card.center().y() + 3;
    const int detailHeight = QFontMetrics(DesignFonts::system(11.5)).height();
    painter->setFont(branchFont);
    painter->setPen(ForegroundStyle::secondary(palette));
    const QString branch =
        RowText::window(repository.defaultBranch, QFontMetricsF(branchFont), textRight - textLeft, Qt::ElideNone);
    painter->drawText(QRect(textLeft, detailTop, textRight - textLeft, detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      branch);
    // Measured on the text as it was drawn, not on the full branch name. If that already fills the
    // line, the description is left out.
    x = textLeft + QFontMetrics(branchFont).horizontalAdvance(branch) + 8;
    if (repository.description && !repository.description->isEmpty() && x < textRight) {
        painter->setPen(ForegroundStyle::tertiary(palette));
        painter->setFont(DesignFonts::system(11.5));
        painter->drawText(QRect(x, detailTop, 10, detailHeight), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("·"));
        // Moves past the dot and the space after it: a dot at 120 puts the description at 136.
        x += 8 + 8;
        // Line breaks and runs of spaces become single spaces, so a description of several lines
        // still fits on one.
        const QString description = RowText::elided(repository.description->simplified(),
                                                     QFontMetrics(DesignFonts::system(11.5)), Qt::ElideRight,
                                                     textRight - x);
        painter->drawText(QRect(x, detailTop, textRight - x, detailHeight), Qt::AlignLeft | Qt::AlignVCenter, description);
    }

    // Trailing button.
    // Deepened where the white title would not read on it.
    const QColor accent = TextContrast::readable(palette.color(QPalette::Highlight), Qt::white);
    QPainterPath buttonShape;
    buttonShape.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (local) {
        painter->fillPath(buttonShape, accent);
        painter->setPen(Qt::white);
    } else {
        // Dims the button on all rows without a local copy while a clone runs, matching the clicks
        // editorEvent refuses then.
        painter->fillPath(buttonShape, SheetStyle::primary(palette, anyCloning ? 0.03 : 0.06));
        painter->strokePath(buttonShape, QPen(SheetStyle::separator(palette), 0.75));
        painter->setPen(anyCloning ? ForegroundStyle::tertiary(palette) : ForegroundStyle::primary(palette));
    }
    painter->setFont(DesignFonts::system(11, QFont::Medium));
    if (cloning) {
        painter->setPen(QPen(ForegroundStyle::secondary(palette), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, so 270 * 16 is three quarters of a
        // circle, starting at three o'clock. It takes the place of the title while this repository
        // is being cloned.
        painter->drawArc(QRectF(button.center().x() - 6, button.center().y() - 6, 12, 12), 0, 270 * 16);
    } else if (local) {
        painter->drawText(button, Qt::AlignCenter, buttonTitle(index));
    } else {
        // Takes the colour from the pen set above, so the symbol dims together with the title.
        const QPixmap symbol = symbolPixmap(u"arrow.down.doc", QSizeF(12, 12), painter->pen().color(), dpr);
        painter->drawPixmap(QPoint(button.left() + 9, button.center().y() - 6), symbol);
        // Centres the title in what is left beside the symbol: in a button 96 wide that is 78, so
        // a title of 60 has 9 on its right, as much as the symbol has on its left.
        painter->drawText(button.adjusted(18, 0, 0, 0), Qt::AlignCenter, buttonTitle(index));
    }
    painter->restore();
}
