#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringView>

class QFont;
class QPainter;
class QPalette;
class QStyleOptionViewItem;

// What the painted rows of the tool and worktree sheets are made of: one line of text cut to its room,
// a label on a capsule, a tinted symbol, and the card a row stands on.
namespace RowPainting {

// The opaque colour a list row's texts and badges stand on: what the list paints under its rows (its
// viewport's background, or what shows through a transparent one), under the accent's tint of
// `selectedTintOpacity` when the row is selected.
QColor rowGround(const QStyleOptionViewItem& option, bool selected, qreal selectedTintOpacity = 0.15);

// `palette` for a row whose texts stand on `ground` (rowGround, or a tint laid over it): its window and text
// backgrounds are that colour, so the foreground styles it gives (secondary, signal, control) and the badges
// painted with it are chosen against what is really under them.
QPalette paletteOnGround(const QPalette& palette, const QColor& ground);

// `text` in `font` and `color` inside `rect`, elided (`elide`) where it is wider than the rectangle.
void drawElidedText(QPainter& painter, const QRect& rect, const QFont& font, const QColor& color, const QString& text,
                    Qt::TextElideMode elide = Qt::ElideRight, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// `text` centred on a capsule of `fill` that fills `rect`, in `textColor` as dark or light as reading it on
// the fill (over the window or a list of `palette`) takes.
void drawCapsuleLabel(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& textColor,
                      const QColor& fill, const QString& text, const QPalette& palette);

// The symbol `name`, `side` points square, tinted, its top left corner at `topLeft`.
void drawSymbol(QPainter& painter, const QPointF& topLeft, QStringView name, qreal side, const QColor& tint);

// A row drawn as a card: rounded, on the text background at 60 %, with a faint outline.
void paintCard(QPainter& painter, const QRectF& rect, const QPalette& palette);

}  // namespace RowPainting
