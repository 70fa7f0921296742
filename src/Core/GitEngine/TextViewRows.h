#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Text laid out for a Qt text view (a QPlainTextEdit, a QTextLayout) so that the view shows git's lines.
// Git ends a line only at a line feed; Qt also ends a block at a carriage return, U+2029 and its frame
// marks (U+FDD0, U+FDD1), and a row at U+2028, and shows a form feed or a vertical tab as nothing. Each
// such character inside a line is shown as a visible mark of its own instead, one character for one, so
// every git line is exactly one row and columns and highlight ranges stay where they were. The controls no
// font draws but that change what a row shows (C1 controls, bidirectional controls, U+FEFF) are marked too.
namespace TextViewRows {

// The text of a view with one block per line and the count of lines it numbers: block n (from 0) shows line
// n + 1; a block at or past `lineCount` (the one empty block of an empty view) shows no number.
struct Rows {
    QString text;
    qsizetype lineCount = 0;
};

// `line`, one line of a file or of git's output, with each character that would end or hide its row in a
// Qt text view replaced by its mark.
QString oneRow(QStringView line);

// `text` as `oneRow` shows it, its line feeds aside: for a text laid out on rows that break only where git's
// lines do (or on one row, which reads a line feed as a space).
QString withOnlyLineFeedBreaks(QStringView text);

// A file's text as git numbers its lines: a carriage return before a line feed belongs to the line end, a
// final line feed ends the last line rather than starting another, and an empty file has no line.
Rows fromFile(QStringView text);

// Lines already cut as git's output shows them (a progress line redrawn at a carriage return), one row each.
Rows fromLines(const QStringList& lines);

}  // namespace TextViewRows
