#pragma once

#include <QFont>
#include <QStringList>

// The lines `text` takes when wrapped at `width` pixels in `font` (at word boundaries, or anywhere in a word
// too long for a line), at most `maxLines` of them; when text is left over, the last line takes it and is
// shortened to the width with "…". No lines for an empty text.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines);
