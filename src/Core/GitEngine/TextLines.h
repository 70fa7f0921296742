#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

// Splitting text into lines and trimming such lines, for texts read from files or typed rather than from
// git's diffs (an untracked file, an ignore file, a remote's name).
namespace TextLines {

// Line feed, carriage return, vertical tab, form feed, next line (U+0085), line separator (U+2028) and
// paragraph separator (U+2029).
bool isLineBreak(QChar character);

// The lines of a file as git reads them: only a line feed ends a line; every other character, a carriage
// return or a form feed included, belongs to its line. A final line feed leaves a last empty line; an empty
// text is one empty line.
QList<QStringView> split(QStringView text);

// The lines of a document whose grammar ends a line at a line feed, a carriage return, or the two together
// (Markdown, YAML): a form feed, a vertical tab, U+0085, U+2028 and U+2029 belong to their line. Otherwise
// as `split`.
QList<QStringView> splitAtLineEnds(QStringView text);

// `text` without the spaces and tabs at either end; other white space (line breaks included) is kept.
QString trimmedSpacesAndTabs(QStringView text);

// `text` without the spaces, tabs and line breaks at either end; other white space (a no-break space) is
// kept.
QString trimmedSpacesTabsAndLineBreaks(QStringView text);

}  // namespace TextLines
