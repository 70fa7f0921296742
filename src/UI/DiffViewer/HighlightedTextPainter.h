#pragma once

#include "Core/Syntax/SyntaxHighlighterEngine.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointF>
#include <QStringView>

#include <optional>

class QPainter;

// Draws one highlighted line of code on one row: the token colours of the palette's appearance, changed-word
// marks as a background tint, a tab as four spaces, a character that would end or hide the row as its mark.
// `ground` is the opaque colour painted under the row (a line's tint over the list): each text colour is
// made readable on it, and on a changed word's mark laid over it. Only what lies left of `clipRight` is
// measured and drawn; a line wrapped over several rows is drawn from its character `from` at `topLeft`.
namespace HighlightedTextPainter {

void paint(QPainter& painter, const QFont& font, QPointF topLeft, qreal rowHeight, QStringView text,
           const HighlightedLine& highlighted, const QPalette& palette, const QColor& textColor, const QColor& ground,
           const std::optional<QColor>& markTint, qreal clipRight, qsizetype from = 0);

}  // namespace HighlightedTextPainter
