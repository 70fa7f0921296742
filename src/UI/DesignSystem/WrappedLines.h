#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A text laid out on at most `lineLimit` lines of `width` (line breaks in it read as spaces), the last
// line cut with an ellipsis when more follows; one empty line for an empty text. For delegates that paint
// a title or message on a fixed number of lines.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int lineLimit);
