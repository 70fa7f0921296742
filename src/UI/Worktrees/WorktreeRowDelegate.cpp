/*
 * Draws each worktree as a card and answers clicks and tooltips on its buttons without creating
 * button widgets. Painting, clicking and tooltips all take their rectangles from buttonRect, so
 * what the user sees and what reacts stay together. Each of them looks the record up in the model
 * by row number. A click only leaves here as the buttonClicked signal; the receiver carries out
 * the action.
 */
#include "UI/Worktrees/WorktreeRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/RefSheets/RowButtonPainting.h"
#include "UI/Sheets/SheetStyle.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>


namespace {

constexpr int horizontalPadding = 12;
constexpr int spacing = 10;
constexpr int iconButtonSide = 24;
const QString openTabTitle = QStringLiteral("Open Tab");

// One pixel narrower and lower than the row: a 600 by 54 row gives a 599 by 53 card. Painting and
// button placement both start from this rectangle and must keep doing so.
QRect card(const QStyleOptionViewItem& option) { return option.rect.adjusted(0, 0, -1, -1); }

// The text of a badge line item and the width it takes.
int drawText(QPainter& painter, const QFont& font, const QColor& color, int left, int centerY, const QString& text) {
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    // The advance is what callers add to their x position; the extra pixel in the rectangle below
    // is not part of it. Nothing is shortened here, so long text has to be elided before the call.
    const int width = metrics.horizontalAdvance(text);
    painter.drawText(QRect(left, centerY - metrics.height() / 2, width + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    return width;
}

// A label on a rounded (or capsule) fill laid over `ground`, padded, its text as dark or light as reading it
// there takes; answers its width.
int drawPill(QPainter& painter, const QFont& font, const QColor& textColor, const QColor& fill, const QColor& ground,
             qreal radius, QMargins padding, int left, int centerY, const QString& text) {
    const QFontMetrics metrics(font);
    // Centred on `centerY` as long as top and bottom padding are equal. With a text 40 wide and
    // side paddings of 5 the pill is 50 wide, and that is the width returned.
    const QRectF pill(left, centerY - metrics.height() / 2.0 - padding.top(),
                      metrics.horizontalAdvance(text) + padding.left() + padding.right(),
                      metrics.height() + padding.top() + padding.bottom());
    // A negative radius is the callers' way to ask for a capsule.
    if (radius < 0)
        ShapePainting::fillCapsule(painter, pill, fill);
    else
        ShapePainting::fillAndStrokeInside(painter, pill, radius, fill, Qt::transparent, 0);
    drawText(painter, font, TextContrast::onFill(textColor, fill, ground), left + padding.left(), centerY, text);
    return int(std::ceil(pill.width()));
}

void paintIconButton(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect, QStringView symbol,
                     const QColor& tint) {
    // The empty title leaves the button's face free for the symbol, which has to be drawn second
    // to lie on top. Subtracting 6.5, half of the symbol's 13, centres it on the rectangle's
    // centre point.
    RowButtonPainting::paintButton(painter, option, rect, QString());
    RowPainting::drawSymbol(painter, QPointF(rect.center()) - QPointF(6.5, 6.5), symbol, 13, tint);
}

}  // namespace

// The model is kept as a reference and must outlive the delegate. `canRemove` is asked anew in
// every buttonRect call, so it should be quick.
WorktreeRowDelegate::WorktreeRowDelegate(const RecordListModel<WorktreeItem>& model,
                                         std::function<bool(const WorktreeItem&)> canRemove, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_canRemove(std::move(canRemove)) {}

// Every row gets the same height, whatever it shows. paint places its two text lines at fixed
// offsets from the card's top, so a change to `rowHeight` has to be matched there.
QSize WorktreeRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, rowHeight};
}

// Places the buttons from the right edge inwards: remove, then reveal, then openTab, with gaps of
// 6. Without a remove button the other two move right into its space. Only Button::remove can
// yield no rectangle, and paint relies on this when it dereferences the other two unchecked.
std::optional<QRect> WorktreeRowDelegate::buttonRect(const QStyleOptionViewItem& option, const WorktreeItem& worktree,
                                                     Button button) const {
    const QRect row = card(option);
    int right = row.right() - horizontalPadding;
    const bool removable = m_canRemove(worktree);
    if (removable) {
        const QRect remove = RowButtonPainting::iconButtonRect(row, right, iconButtonSide);
        if (button == Button::remove) return remove;
        right = remove.left() - 6;
    } else if (button == Button::remove) {
        return std::nullopt;
    }
    const QRect reveal = RowButtonPainting::iconButtonRect(row, right, iconButtonSide);
    if (button == Button::reveal) return reveal;
    return RowButtonPainting::buttonRect(option.widget, row, reveal.left() - 6, openTabTitle);
}

void WorktreeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const WorktreeItem& worktree = m_model.record(index.row());
    const QPalette& palette = option.palette;
    const QColor accent = StandardColors::accent(palette);
    const QRect row = card(option);
    const QColor ground = palette.color(QPalette::Base);
    // The view hands the same painter to row after row, so the pen, font and render hint set below
    // must be undone by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    ShapePainting::fillAndStrokeInside(*painter, row, 8, ground,
                                       SheetStyle::separator(palette, 0.55));

    // The 15-wide symbol is centred in a slot of 22, so it begins 3.5 in. Text starts after the
    // slot and the spacing, 12 + 22 + 10 = 44 from the card's left edge.
    const int symbolLeft = row.left() + horizontalPadding;
    RowPainting::drawSymbol(*painter, QPointF(symbolLeft + 11 - 7.5, row.center().y() - 7.5),
                            worktree.isMain ? u"house.fill" : u"square.split.2x1", 15,
                            worktree.isMain ? accent : KelvoTheme::aquamarine());

    const int textLeft = symbolLeft + 22 + spacing;
    const QRect openTab = *buttonRect(option, worktree, Button::openTab);
    const int textRight = openTab.left() - spacing;
    // The shared centre line of the upper text line, 18 below the card's top. Branch, pills and
    // lock are all centred on it, so their different font sizes still line up.
    const int badgeY = row.top() + 9 + 9;
    int x = textLeft;

    // The branch, or "(detached)" for a worktree the listing gave no branch.
    const QString branch = worktree.branch.isEmpty() ? QStringLiteral("(detached)") : worktree.branch;
    const QFont branchFont = DesignFonts::monospaced(13, QFont::DemiBold);
    // Keeps 150 back for the hash and badges that follow. With `x` at 44 and `textRight` at 400
    // the branch gets 206; in a narrow row the room stops at 0 instead of turning negative.
    const int branchRoom = std::max(0, textRight - x - 150);
    x += drawText(*painter, branchFont, ForegroundStyle::primary(palette), x, badgeY,
                  RowText::elided(branch, QFontMetrics(branchFont), Qt::ElideMiddle, branchRoom)) + 7;
    // `x` moves on only past pieces that are drawn, each followed by a gap of 7, so a missing hash
    // or badge leaves no hole.
    if (!worktree.shortSHA().isEmpty())
        x += drawPill(*painter, DesignFonts::monospaced(10.5), ForegroundStyle::secondary(palette),
                      KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06), ground, 4, QMargins(5, 1, 5, 1), x,
                      badgeY, worktree.shortSHA()) + 7;
    if (worktree.isMain)
        x += drawPill(*painter, DesignFonts::system(10, QFont::DemiBold), accent, KelvoTheme::withOpacity(accent, 0.14),
                      ground, -1, QMargins(6, 2, 6, 2), x, badgeY, QStringLiteral("Main")) + 7;
    if (worktree.isLocked) {
        const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
        // The lock is 10 wide and the word starts at 13, leaving a gap of 3. This is the last item
        // of the line, so `x` is not advanced.
        RowPainting::drawSymbol(*painter, QPointF(x, badgeY - 5), u"lock.fill", 10, orange);
        drawText(*painter, DesignFonts::system(10, QFont::DemiBold), TextContrast::readable(orange, ground), x + 13, badgeY,
                 QStringLiteral("Locked"));
    }

    // The path may use the full width up to the Open Tab button. Eliding in the middle keeps both
    // its beginning and the worktree's own folder name readable.
    const QFont pathFont = DesignFonts::monospaced(11);
    const QRect pathRect(textLeft, badgeY + 10, std::max(0, textRight - textLeft), QFontMetrics(pathFont).height());
    RowPainting::drawElidedText(*painter, pathRect, pathFont, ForegroundStyle::tertiary(palette), worktree.displayPath(),
                                Qt::ElideMiddle);

    RowButtonPainting::paintButton(*painter, option, openTab, openTabTitle);
    paintIconButton(*painter, option, *buttonRect(option, worktree, Button::reveal), u"folder",
                    ForegroundStyle::primary(palette));
    if (const auto remove = buttonRect(option, worktree, Button::remove))
        paintIconButton(*painter, option, *remove, u"trash", StandardColors::color(StandardColors::Name::red, palette));
    painter->restore();
}

bool WorktreeRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (index.isValid()) {
        const WorktreeItem& worktree = m_model.record(index.row());
        // The rectangles are worked out again for the row under the event. The first button hit
        // consumes the event; anything else goes to the base class, so ordinary row handling goes
        // on.
        for (const Button button : {Button::openTab, Button::reveal, Button::remove}) {
            const auto rect = buttonRect(option, worktree, button);
            if (rect && RowButtonPainting::isLeftClickIn(event, *rect)) {
                emit buttonClicked(worktree, button);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool WorktreeRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const WorktreeItem& worktree = m_model.record(index.row());
        // False both for a button the row lacks and for a pointer outside it, so the calls below
        // can simply be chained.
        const auto tip = [&](Button button, const QString& text) {
            const auto rect = buttonRect(option, worktree, button);
            if (!rect || !rect->contains(event->pos())) return false;
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        };
        // Open Tab has no tip, as its title is painted on it. Where neither icon is hit, the base
        // class handles the event.
        if (tip(Button::reveal, QStringLiteral("Show in File Manager")) ||
            tip(Button::remove, QStringLiteral("Remove Worktree")))
            return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
