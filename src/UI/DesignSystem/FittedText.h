#pragma once

#include <QString>
#include <QStringView>

class QFontMetrics;

// One line of text cut to the room a painter gives it. A text can be far longer than any row (a value of a
// file from anyone can hold millions of characters), and Qt measures and lays out every character it is
// handed, so only what a row of the width can show is ever measured: no drawn character is narrower than a
// pixel, so a row `width` pixels wide shows at most `width` of them.
namespace FittedText {

// The characters of `text` a row `width` pixels wide can show from its start, a surrogate pair kept whole.
QStringView leadingPart(QStringView text, int width);

// The leading part of `text` for a row `width` pixels wide, ending in an ellipsis where `text` goes on, with
// each character that would break or hide the row shown as its mark: what a view that elides by itself (a
// header) is handed.
QString cutToRow(QStringView text, int width);

// `text` elided (`mode`) to `width` pixels in `metrics`, with each character that would break or hide the
// row shown as its mark; only the characters the row can show are measured, and a text cut before them
// still shows its ellipsis.
QString elided(const QFontMetrics& metrics, QStringView text, Qt::TextElideMode mode, int width);

}  // namespace FittedText
