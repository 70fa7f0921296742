#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// What the line breaks of a text to wrap mean: nothing (they read as spaces, for a title or a message
// painted in a fixed number of lines), or the end of a line (a commit body, git's output).
enum class LineBreaks { readAsSpaces, kept };

// A text laid out on at most `lineLimit` lines of `width`, without the spaces it broke at, the last line
// ending with an ellipsis when more follows; one empty line for an empty text.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int lineLimit,
                         LineBreaks breaks = LineBreaks::readAsSpaces);

// As wrappedLines (line breaks read as spaces), `text` followed by `tail` (a count such as " +3 more"),
// which always ends the last line whole: where not everything fits, the ellipsis cuts `text` before it.
QStringList wrappedLinesEndingWith(const QString& text, const QString& tail, const QFont& font, qreal width, int lineLimit);
