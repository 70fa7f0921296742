/*
 * Works out where a row's buttons lie, paints them and tests clicks against them, storing nothing
 * in between. Measuring and painting build their style option from the same widget, text and menu
 * flag, so a caller must give buttonRect and paintButton equal values and test clicks against the
 * rectangle it painted. The two hover functions share one fill, which keeps the ground reported
 * for texts equal to the tint drawn.
 */
#include "UI/RefSheets/RowButtonPainting.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/TextContrast.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace RowButtonPainting {

namespace {

constexpr int buttonHeight = 22;

QStyle* styleOf(const QWidget* widget) { return widget ? widget->style() : QApplication::style(); }

QStyleOptionButton buttonOption(const QWidget* widget, const QString& text, bool hasMenu) {
    QStyleOptionButton option;
    option.text = text;
    // Without a widget the option keeps the metrics of the default font.
    if (widget) option.fontMetrics = widget->fontMetrics();
    if (hasMenu) option.features |= QStyleOptionButton::HasMenu;
    return option;
}

} // namespace

QRect buttonRect(const QWidget* widget, const QRect& rowRect, int right, const QString& text, bool hasMenu) {
    QStyleOptionButton option = buttonOption(widget, text, hasMenu);
    const QSize textSize = option.fontMetrics.size(Qt::TextShowMnemonic, text);
    QSize size = styleOf(widget)->sizeFromContents(QStyle::CT_PushButton, &option, textSize, widget);
    const int menuExtra = hasMenu ? styleOf(widget)->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, widget) : 0;
    size.setWidth(size.width() + menuExtra);
    // Caps the height at 22 + 4 = 26: a style that asks for 32 gets 26, one that asks for 20 keeps
    // 20.
    size.setHeight(std::min(size.height(), buttonHeight + 4));
    // The centre of an even height is rounded down, which the + 1 makes up for. In a row from 0
    // with height 40 the centre is 19, so a button 22 high starts at 19 - 11 + 1 = 9 and leaves 9
    // above and below.
    return QRect(right - size.width(), rowRect.center().y() - size.height() / 2 + 1, size.width(), size.height());
}

QRect iconButtonRect(const QRect& rowRect, int right, int side) {
    return QRect(right - side, rowRect.center().y() - side / 2 + 1, side, side);
}

void paintButton(QPainter& painter, const QStyleOptionViewItem& row, const QRect& rect, const QString& text,
                 bool hasMenu) {
    const QWidget* widget = row.widget;
    QStyleOptionButton option = buttonOption(widget, text, hasMenu);
    option.rect = rect;
    option.palette = row.palette;
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    styleOf(widget)->drawControl(QStyle::CE_PushButton, &option, &painter, widget);
}

namespace {

QColor hoverFill(const QStyleOptionViewItem& row) {
    return row.state & QStyle::State_MouseOver ? KelvoTheme::withOpacity(ForegroundStyle::primary(row.palette), 0.04)
                                               : QColor(Qt::transparent);
}

}  // namespace

void paintHoverBackground(QPainter& painter, const QStyleOptionViewItem& row) {
    if (row.state & QStyle::State_MouseOver) painter.fillRect(row.rect, hoverFill(row));
}

QColor hoverGround(const QStyleOptionViewItem& row) {
    return TextContrast::laidOver(hoverFill(row), RowPainting::rowGround(row, false));
}

bool isLeftClickIn(const QEvent* event, const QRect& rect) {
    // The type test must come before the cast, as only a mouse event may be read as a QMouseEvent.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && rect.contains(mouse->position().toPoint());
}

}
