#pragma once

#include "Core/Models/OperationStateModels.h"
#include "Core/Syntax/SyntaxLanguage.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QStringView>

#include <optional>

class QPainter;
class QPalette;

// Drawing shared by the resolver's and the planner's painted rows: the small rounded choice toggle, a
// status badge, a symbol, and one syntax-coloured line of code.
namespace ConflictPainting {

// The choice toggle's size for `title`.
QSizeF choiceButtonSize(const QString& title);
// Filled with `tint` and titled in white while active, else a faint tint fill and the title in `tint`; the
// fill (active) or the title (inactive) moved as far as reading the title on `ground`, what the toggle
// stands on, takes.
void paintChoiceButton(QPainter& painter, const QRectF& rect, const QString& title, bool active, const QColor& tint,
                       const QColor& ground, bool enabled = true);

// One toggle of a block's row of choices.
struct ChoiceButton {
    QString title;
    ConflictResolutionChoice choice;
    QColor tint;
};
// Paints `buttons` in a row ending at `right`, centred on `centreY`, `spacing` apart, the one of `current`
// active, on `ground`; returns where each stands, in the order given.
QList<QRectF> paintChoiceRow(QPainter& painter, const QList<ChoiceButton>& buttons, qreal right, qreal centreY,
                             qreal spacing, ConflictResolutionChoice current, const QColor& ground);

// A filled circle of `color`, for legends and titles.
QPixmap dotPixmap(const QColor& color, qreal diameter, qreal devicePixelRatio);

// A capsule badge: `text` in `color` on `color` at 14 %.
QSizeF badgeSize(const QString& text, const QFont& font);
void paintBadge(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                const QPalette& palette);

// A bordered push button drawn in place: a faint fill, a hairline border and the title.
QSizeF borderedButtonSize(const QString& title);
void paintBorderedButton(QPainter& painter, const QRectF& rect, const QString& title, const QPalette& palette);

void paintSymbol(QPainter& painter, const QRectF& rect, QStringView symbol, const QColor& tint);

// How one mode draws the title of a conflict block: its sizes and how it writes the line range.
struct BlockTitleStyle {
    qreal symbolSide;
    qreal textLeft;        // from the strip's left edge
    qreal titleSize;
    qreal linesSize;
    qreal badgeSize;
    QString linesFormat;   // with %1 and %2 for the first and last line
};
// The status symbol, "Conflict #n", the line range and, once resolved, the choice badge, left to right on
// `strip`, each centred on it.
void paintBlockTitle(QPainter& painter, const QRectF& strip, const ConflictBlock& block, const QColor& status,
                     const QPalette& palette, const BlockTitleStyle& style);

// One line of code at `topLeft` on `ground` (the opaque colour painted under it), coloured for `language`
// and made readable there, with the changed-word marks of `paired` in `markTint` when given; nothing is
// drawn right of `clipRight`. `text` is one of git's lines (cut at line
// feeds, a CR LF line end's carriage return perhaps left on it); a character inside it that would end or
// hide the row is drawn as its mark.
void paintCodeLine(QPainter& painter, const QFont& font, QPointF topLeft, qreal rowHeight, QStringView text,
                   SyntaxLanguage language, const QPalette& palette, const QColor& ground, qreal clipRight,
                   std::optional<QStringView> paired = std::nullopt, const std::optional<QColor>& markTint = std::nullopt);

}  // namespace ConflictPainting
