#pragma once

#include <QChar>
#include <QList>
#include <QStringView>

// Splitting file text into lines the way people read it, for texts read from files rather than from git's
// diffs (an untracked file, an ignore file).
namespace TextLines {

// Line feed, carriage return, vertical tab, form feed, next line (U+0085), line separator (U+2028) and
// paragraph separator (U+2029).
bool isLineBreak(QChar character);

// The lines of `text`: every line-break character ends a line, except that a carriage return followed by
// a line feed is one break. A final break leaves a last empty line; an empty text is one empty line.
QList<QStringView> split(QStringView text);

}  // namespace TextLines
