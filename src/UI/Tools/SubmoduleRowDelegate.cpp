/*
 * Lays out, paints and hit-tests one row of the submodule list. Painting, click handling and the
 * tooltip all get button positions from buttonRect, so the area that reacts is the area that was
 * drawn. The record is looked up by row number in the shared model each time, and the delegate
 * keeps no state of its own about a row. A click leaves as buttonClicked with the record and the
 * button, and the receiver decides what happens.
 */
#include "UI/Tools/SubmoduleRowDelegate.h"

#include "Core/Models/CredentialMasking.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/RefSheets/RowButtonPainting.h"
#include "UI/Support/PlainToolTip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Pixel measures shared by painting and hit-testing; changing one moves both together.
constexpr int horizontalPadding = 14;
constexpr int spacing = 10;
constexpr int iconSide = 16;
constexpr int removeSide = 22;
const QString openTitle = QStringLiteral("Open in Tab");
const QString removeHelp = QStringLiteral("Deinit & Remove Submodule");

// The row inset by 14 px at the sides and 3 px above and below. A 46 px row starting at y 0 gives
// content from y 3 to y 42, with its centre at y 22.
QRect contentRect(const QStyleOptionViewItem& option) {
    return option.rect.adjusted(horizontalPadding, 3, -horizontalPadding, -3);
}

}  // namespace

// Only a reference to the model is kept, so the model must stay alive for as long as rows are
// painted or clicked.
SubmoduleRowDelegate::SubmoduleRowDelegate(const RecordListModel<SubmoduleDetail>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QColor SubmoduleRowDelegate::stateColor(SubmoduleDetail::State state, const QPalette& palette) {
    switch (state) {
    case SubmoduleDetail::State::clean: return KelvoTheme::aquamarine();
    case SubmoduleDetail::State::modified: return StandardColors::color(StandardColors::Name::orange, palette);
    case SubmoduleDetail::State::uninitialized: return ForegroundStyle::secondary(palette);
    case SubmoduleDetail::State::conflict: return KelvoTheme::coralSignal();
    }
    // The switch has no default, so a compiler can warn about a state that was not handled; a
    // value outside the enumerators ends up here.
    return ForegroundStyle::secondary(palette);
}

// Only the height is fixed; a width of 0 makes no demand on the list's width.
QSize SubmoduleRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

// Works from the right edge inwards: the remove button is placed first, and the open button is
// then placed 10 px to the left of it. The open button's position therefore depends on removeSide
// and spacing.
QRect SubmoduleRowDelegate::buttonRect(const QStyleOptionViewItem& option, Button button) const {
    const QRect content = contentRect(option);
    const QRect remove = RowButtonPainting::iconButtonRect(content, content.right(), removeSide);
    if (button == Button::remove) return remove;
    return RowButtonPainting::buttonRect(option.widget, content, remove.left() - spacing, openTitle);
}

void SubmoduleRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const SubmoduleDetail& detail = m_model.record(index.row());
    // Text and tint colours below come from this palette, which takes the hover ground into
    // account, and not from option.palette.
    const QPalette palette = RowPainting::paletteOnGround(option.palette, RowButtonPainting::hoverGround(option));
    const QRect content = contentRect(option);
    const QColor tint = stateColor(detail.state, palette);
    // The view shares one painter between rows, so pen, font and render hints must be put back by
    // the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    RowButtonPainting::paintHoverBackground(*painter, option);
    painter->setPen(KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.08));
    // The separator is drawn after the hover background, which would otherwise cover it.
    painter->drawLine(option.rect.left() + horizontalPadding, option.rect.bottom(),
                      option.rect.right() - horizontalPadding, option.rect.bottom());

    RowPainting::drawSymbol(*painter, QPoint(content.left(), content.center().y() - iconSide / 2), u"shippingbox.fill",
                            iconSide, tint);
    const QRect open = buttonRect(option, Button::openInTab);
    RowButtonPainting::paintButton(*painter, option, open, openTitle);
    const QRect remove = buttonRect(option, Button::remove);
    // Half of the 14 px symbol is subtracted from the centre, which centres it in the button.
    RowPainting::drawSymbol(*painter, remove.center() - QPoint(7, 7), u"trash", 14, ForegroundStyle::secondary(palette));

    const int left = content.left() + iconSide + spacing;
    const int right = open.left() - spacing;
    // Both text lines hang from this value. With the content centre at y 22, top is 5: the first
    // line takes y 5 to 22 and the second, 20 px lower and 16 px high, takes y 25 to 40.
    const int top = content.center().y() - 17;
    // First line: the path, the state badge and the branch.
    const QFont pathFont = DesignFonts::system(13, QFont::DemiBold);
    const QFont badgeFont = DesignFonts::system(10, QFont::DemiBold);
    const QFontMetrics badgeMetrics(badgeFont);
    const QString badge = rawValue(detail.state);
    const int badgeWidth = badgeMetrics.horizontalAdvance(badge) + 12;
    // The badge and its 6 px gap are reserved before the path gets any room, so a long path is
    // shortened and the badge is not. With left 40, right 400 and a 50 px badge, the path may use
    // 304 px; a narrow row gives 0 and not a negative width.
    const int pathRoom = std::max(0, right - left - badgeWidth - 6);
    const int pathWidth = int(RowText::fittedWidth(detail.path, QFontMetricsF(pathFont), pathRoom));
    RowPainting::drawElidedText(*painter, QRect(left, top, pathWidth, 18), pathFont, ForegroundStyle::primary(palette),
                                detail.path, Qt::ElideMiddle);
    // The 9 is half of the 18 px line, which centres the badge on it. Dividing by 2.0 keeps the
    // half pixel of an odd height.
    const QRectF badgeRect(left + pathWidth + 6, top + 9 - (badgeMetrics.height() + 2) / 2.0, badgeWidth,
                           badgeMetrics.height() + 2);
    RowPainting::drawCapsuleLabel(*painter, badgeRect, badgeFont, tint, KelvoTheme::withOpacity(tint, 0.14), badge, palette);
    if (!detail.branch.isEmpty()) {
        const QFont branchFont = DesignFonts::monospaced(10.5);
        // The branch gets only what the path and badge left over, possibly nothing. A 120 px path
        // starting at x 40 puts a 50 px badge at x 166 and the branch at x 222.
        const int branchLeft = int(badgeRect.right()) + 6;
        RowPainting::drawElidedText(*painter, QRect(branchLeft, top, std::max(0, right - branchLeft), 18), branchFont,
                                    ForegroundStyle::secondary(palette), detail.branch);
    }

    // Second line: the short commit and the URL.
    const QFont monoFont = DesignFonts::monospaced(11);
    const QFontMetrics monoMetrics(monoFont);
    const int secondTop = top + 20;
    painter->setFont(monoFont);
    painter->setPen(ForegroundStyle::signal(StandardColors::accent(palette), palette));
    const QString shortSHA = detail.shortSHA();
    // The commit is measured and drawn in full; the URL after it is what gives way in a narrow
    // row.
    const int shaWidth = monoMetrics.horizontalAdvance(shortSHA);
    painter->drawText(QRect(left, secondTop, shaWidth, 16), Qt::AlignLeft | Qt::AlignVCenter, shortSHA);
    if (!detail.url.isEmpty()) {
        const int urlLeft = left + shaWidth + 8;
        const int urlWidth = std::max(0, right - urlLeft);
        // Masking is applied to the whole URL before it is shortened, so eliding works on the
        // masked text.
        RowPainting::drawElidedText(*painter, QRect(urlLeft, secondTop, urlWidth, 16), monoFont,
                                    ForegroundStyle::secondary(palette), maskURLCredentials(detail.url), Qt::ElideMiddle);
    }
    painter->restore();
}

bool SubmoduleRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (index.isValid()) {
        // Returning true consumes the event, so the base class does not see a click that hit a
        // button. Other events go on to the default handling.
        for (const Button button : {Button::openInTab, Button::remove}) {
            if (RowButtonPainting::isLeftClickIn(event, buttonRect(option, button))) {
                emit buttonClicked(m_model.record(index.row()), button);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool SubmoduleRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    // The hit test uses the position within the view, while showText needs the global one.
    // Elsewhere in the row the base class decides on the tooltip.
    if (buttonRect(option, Button::remove).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), plainToolTip(removeHelp), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
