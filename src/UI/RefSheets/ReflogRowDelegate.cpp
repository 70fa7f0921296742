/*
 * Paints a reflog entry as one line and turns a click on its button into a signal. Painting works
 * inward from both ends: the selector and action capsule advance a left edge, the button, date and
 * SHA pull in a right edge, and the message gets the gap between them. Painting and click handling
 * take the button's place from the same method, so what is drawn is also what reacts. Entries are
 * read from the shared model by row number, not through the index's data.
 */
#include "UI/RefSheets/ReflogRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RelativeDateText.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int horizontalPadding = 12;
constexpr int spacing = 10;
constexpr int selectorWidth = 72;
constexpr int dateWidth = 78;
constexpr int restoreWidth = 84;
const QString restoreTitle = QStringLiteral("Restore");

} // namespace

ReflogRowDelegate::ReflogRowDelegate(const RecordListModel<ReflogEntry>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// The width is left at 0 because paint() lays everything out from the rectangle the view hands it;
// only the height counts.
QSize ReflogRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

QRect ReflogRowDelegate::restoreButtonRect(const QStyleOptionViewItem& option) const {
    const int right = option.rect.right() - horizontalPadding;
    // The shared helper places the button, then its left edge is moved so that the button column
    // starts at the same x in each row. In a row spanning x 0 to 599, right is 587 and the button
    // starts at 503.
    QRect rect = RowButtonPainting::buttonRect(option.widget, option.rect, right, restoreTitle, /*hasMenu*/ true);
    rect.setLeft(right - restoreWidth);
    return rect;
}

void ReflogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ReflogEntry& entry = m_model.record(index.row());
    const QColor ground = RowButtonPainting::hoverGround(option);
    // The text colours below come from a palette matched to the ground actually painted, which
    // changes under the mouse; the button still gets the untouched option.
    const QPalette palette = RowPainting::paletteOnGround(option.palette, ground);
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    RowButtonPainting::paintHoverBackground(*painter, option);

    int x = row.left() + horizontalPadding;
    const QFont selectorFont = DesignFonts::monospaced(11, QFont::DemiBold);
    painter->setFont(selectorFont);
    painter->setPen(TextContrast::readable(StandardColors::accent(palette), ground));
    painter->drawText(QRect(x, row.top(), selectorWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(entry.selector, QFontMetrics(selectorFont), Qt::ElideRight, selectorWidth));
    x += selectorWidth + spacing;

    const QFont actionFont = DesignFonts::system(10.5, QFont::DemiBold);
    const QFontMetrics actionMetrics(actionFont);
    // The capsule is the text plus 12 wide and 4 high. With 13 pixel high text in a 30 pixel row
    // at y 0, the centre is 14, so the 17 pixel capsule starts at 14 - 8 + 1 = 7 and ends at 23.
    const QRect capsule(x, row.center().y() - (actionMetrics.height() + 4) / 2 + 1,
                        actionMetrics.horizontalAdvance(entry.action) + 12, actionMetrics.height() + 4);
    ShapePainting::fillCapsule(*painter, capsule, KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.07));
    painter->setFont(actionFont);
    painter->setPen(ForegroundStyle::secondary(palette));
    painter->drawText(capsule, Qt::AlignCenter, entry.action);
    // QRect::right() is the last column inside the rectangle, so 1 is added before the gap.
    x = capsule.right() + 1 + spacing;

    // From the right: the restore button, the date, the short SHA; the message takes what is left.
    const QRect restore = restoreButtonRect(option);
    RowButtonPainting::paintButton(*painter, option, restore, restoreTitle, /*hasMenu*/ true);
    // From here right is the edge the next item must end at. With the button at 503 it is 493, the
    // date starts at 415, and the SHA then ends at 405.
    int right = restore.left() - spacing;
    const QFont dateFont = DesignFonts::system(10.5);
    painter->setFont(dateFont);
    painter->setPen(ForegroundStyle::tertiary(palette));
    painter->drawText(QRect(right - dateWidth, row.top(), dateWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                      relativeDateText(entry.date));
    right -= dateWidth + spacing;
    const QFont shaFont = DesignFonts::monospaced(11);
    const QString shortSHA = entry.shortSHA();
    const int shaWidth = QFontMetrics(shaFont).horizontalAdvance(shortSHA);
    painter->setFont(shaFont);
    painter->setPen(ForegroundStyle::secondary(palette));
    painter->drawText(QRect(right - shaWidth, row.top(), shaWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                      shortSHA);
    right -= shaWidth + spacing;

    const QFont messageFont = DesignFonts::system(12);
    painter->setFont(messageFont);
    painter->setPen(ForegroundStyle::primary(palette));
    // A long action in a narrow row can push x past right; the width then stays at 0 rather than
    // going negative.
    const int messageWidth = std::max(0, right - x);
    painter->drawText(QRect(x, row.top(), messageWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(entry.message.simplified(), QFontMetrics(messageFont), Qt::ElideRight,
                                      messageWidth));
    painter->restore();
}

// Returning true marks the click as handled, so the base class does not see it. The option's
// rectangle is in viewport coordinates, hence the mapping through the viewport to a screen
// position for the menu. The emitted entry refers into the model's list, so a receiver that keeps
// it must copy it.
bool ReflogRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    const QRect button = restoreButtonRect(option);
    if (index.isValid() && RowButtonPainting::isLeftClickIn(event, button)) {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        emit restoreRequested(m_model.record(index.row()),
                              view ? view->viewport()->mapToGlobal(button.bottomLeft()) : button.bottomLeft());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
