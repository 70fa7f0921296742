/*
 * Draws hook rows by hand and turns a click on the painted switch into a signal. Painting and hit
 * testing both take the switch's place from the same function, so the area that reacts is the one
 * that is seen. The delegate doesn't change the hook itself: it emits the wanted state, and the
 * row looks different only once the model's record does.
 */
#include "UI/Tools/HookRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QPainter>

namespace {

constexpr int padding = 10;
constexpr QSize switchSize(26, 15);

}  // namespace

// The model is kept by reference and must outlive the delegate. Records are looked up by row
// number alone, so the view has to show this model directly, not through a sorting or filtering
// proxy.
HookRowDelegate::HookRowDelegate(const RecordListModel<GitHookItem>& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

// The order decides: Husky wins over Sample, and both win over the enabled state. A disabled Husky
// hook still reads "Husky", and only its dot and switch show that it is off.
QString HookRowDelegate::badge(const GitHookItem& hook) {
    if (hook.isHusky) return QStringLiteral("Husky");
    if (hook.isSample) return QStringLiteral("Sample");
    return hook.isEnabled ? QStringLiteral("Active (+x)") : QStringLiteral("Disabled");
}

QSize HookRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, rowHeight}; }

// QRect::right() is the last pixel inside the row. For a row 300 wide and 40 high at the origin it
// is 299, so the switch starts at x = 299 - 10 - 26 = 263 and y = 19 - 7 = 12.
QRect HookRowDelegate::switchRect(const QStyleOptionViewItem& option) const {
    return QRect(QPoint(option.rect.right() - padding - switchSize.width(),
                        option.rect.center().y() - switchSize.height() / 2),
                 switchSize);
}

void HookRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GitHookItem& hook = m_model.record(index.row());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected)
        painter->fillRect(option.rect, KelvoTheme::withOpacity(StandardColors::accent(option.palette), 0.18));
    else
        RowButtonPainting::paintHoverBackground(*painter, option);
    // The row's texts are chosen against what it paints under them: the selection's tint.
    const QPalette palette = RowPainting::paletteOnGround(
        option.palette, selected ? RowPainting::rowGround(option, true, 0.18) : RowButtonPainting::hoverGround(option));

    const QRect row = option.rect.adjusted(padding, 0, -padding, 0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(hook.isEnabled ? KelvoTheme::aquamarine()
                                     : KelvoTheme::withOpacity(ForegroundStyle::secondary(palette), 0.4));
    painter->drawEllipse(QRectF(row.left(), row.center().y() - 3.5, 7, 7));

    const QRect toggle = switchRect(option);
    const int textLeft = row.left() + 7 + 8;
    // The text ends 8 pixels before the switch: in a row 300 wide it gets 263 - 8 - 25 = 230. A
    // very narrow row gives 0 instead of a negative width.
    const int textWidth = std::max(0, toggle.left() - 8 - textLeft);
    const QFont nameFont = DesignFonts::monospaced(12.5, hook.isEnabled ? QFont::DemiBold : QFont::Normal);
    RowPainting::drawElidedText(*painter, QRect(textLeft, row.center().y() - 16, textWidth, 17), nameFont,
                                ForegroundStyle::primary(palette), hook.name, Qt::ElideMiddle);
    painter->setFont(DesignFonts::system(10));
    painter->setPen(ForegroundStyle::secondary(palette));
    painter->drawText(QRect(textLeft, row.center().y() + 2, textWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                      badge(hook));

    // The switch: a capsule, accent-filled when on, with its knob at the end it points to.
    const QRectF track(toggle);
    painter->setBrush(hook.isEnabled ? StandardColors::accent(palette)
                                     : KelvoTheme::withOpacity(ForegroundStyle::secondary(palette), 0.3));
    painter->drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = track.height() - 3;
    // The knob keeps 1.5 pixels from the track's edge. On a track of 26 by 15 it is 12 wide and
    // starts 1.5 from the left when off, 12.5 when on.
    const qreal knobLeft = hook.isEnabled ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter->setBrush(QColor(Qt::white));
    painter->drawEllipse(QRectF(knobLeft, track.top() + 1.5, knob, knob));
    painter->restore();
}

bool HookRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    // A click on the switch is consumed here and asks for the opposite of the state shown; other
    // events go on to the base class.
    if (index.isValid() && RowButtonPainting::isLeftClickIn(event, switchRect(option))) {
        const GitHookItem& hook = m_model.record(index.row());
        emit toggleRequested(hook, !hook.isEnabled);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
