#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QEvent;
class QPainter;
class QStyleOptionViewItem;
class QWidget;

// Buttons that list rows draw themselves (a list paints its rows; it holds no widget per row): drawn by
// the widget style as a small push button, so they look like the sheet's real buttons, and found again
// by their rectangle when the row is clicked.
namespace RowButtonPainting {

// The button of `text` (and a menu arrow when `hasMenu`) at its size, its right edge at `right`,
// centred on the row `rowRect`.
QRect buttonRect(const QWidget* widget, const QRect& rowRect, int right, const QString& text, bool hasMenu = false);
// An icon-only button of `side` points.
QRect iconButtonRect(const QRect& rowRect, int right, int side);

void paintButton(QPainter& painter, const QStyleOptionViewItem& row, const QRect& rect, const QString& text,
                 bool hasMenu = false);

// The faint tint of the row under the pointer.
void paintHoverBackground(QPainter& painter, const QStyleOptionViewItem& row);
// What the row's texts stand on: the list's ground, under that tint while the pointer is over the row.
QColor hoverGround(const QStyleOptionViewItem& row);

// Whether `event` is the release of a left click inside `rect`, as the delegate's editorEvent sees it.
bool isLeftClickIn(const QEvent* event, const QRect& rect);

}
