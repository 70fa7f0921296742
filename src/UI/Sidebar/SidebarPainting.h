#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

// Small painting steps the sidebar's delegates and widgets share: a tinted symbol centred in a frame, a
// line of text elided to its rectangle, a count on a capsule, and the selected or drop-target look of a row.
namespace SidebarPainting {

// Draws the symbol at `points` (its bounding square), centred in `frame`.
void symbol(QPainter& painter, const QString& name, const QRectF& frame, qreal points, const QColor& color);
// Draws `text` on one line, left-aligned and vertically centred in `rect`, cut with "…" where it does not
// fit (in the middle or at the end). Returns the width drawn.
qreal text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
           Qt::TextElideMode elide = Qt::ElideRight);
// The width `text` takes in `font`.
qreal textWidth(const QString& text, const QFont& font);
// A count on a capsule, padded `padding` horizontally and `verticalPadding` vertically, right-aligned in
// `rect` and vertically centred, its text in `textColor` as dark or light as reading it on the fill (over the
// window or a list of `palette`) takes. Returns the capsule's rectangle.
QRectF capsuleBadge(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                    const QColor& textColor, const QColor& fill, const QPalette& palette, qreal padding = 6,
                    qreal verticalPadding = 1.5);
// The highlight of a selectable row: the accent fill and outline when selected (0.18, 0.32) or a drop
// target (0.24, 0.55, which wins); nothing otherwise.
void rowHighlight(QPainter& painter, const QRectF& rect, bool selected, bool dropTarget, const QColor& accent);
// The fill rowHighlight lays under the row's texts: transparent when it paints none.
QColor rowHighlightFill(bool selected, bool dropTarget, const QColor& accent);

}
