#pragma once

#include <QString>
#include <QStringView>

class QFontMetrics;
class QFontMetricsF;

// A row shows only as much of a text as its width holds, and a text from git or a file can be megabytes on
// one line (a minified file, a generated subject). Painters hand Qt a window of the text instead of all of
// it: at most as many characters as the width holds at the font's narrowest glyph, plus a margin. What a row
// shows is the same as for the whole text; what a paint costs no longer grows with the text.
namespace RowText {

// The widest one line of text is ever laid out, in logical pixels: wider than any screen. A widget asks for
// at most this much room for one line, measured on only the part of its text this width can hold.
constexpr qreal widestLine = 16384;

// The most characters a row `width` wide can show in the font of `metrics`.
qsizetype capacity(const QFontMetricsF& metrics, qreal width);

// The part of `text` a row `width` wide can show elided with `elide`: the text itself when it is short;
// otherwise its start (right elision), its end (left elision) or both (middle elision), with an ellipsis
// standing for what was left out, so that eliding the window gives what eliding the text gives; without
// elision, its start, to be drawn clipped. Each character that would end or hide the row in Qt but not in
// git (a carriage return, U+2028, U+009C, which Qt's eliding and drawing read as the separator of a text's
// length variants, a bidirectional control) comes back as its mark, so a row always shows the text from
// its start; a line feed stays, for a text wrapped at git's own line breaks.
QString window(QStringView text, const QFontMetricsF& metrics, qreal width, Qt::TextElideMode elide = Qt::ElideRight);

// The width `text` takes on a row where it may take at most `room`: its advance rounded up to a whole
// pixel, so a text that fits is never elided against a width rounded below its own.
qreal fittedWidth(QStringView text, const QFontMetricsF& metrics, qreal room);

// `metrics.elidedText` of `text`, measuring only its window.
QString elided(QStringView text, const QFontMetrics& metrics, Qt::TextElideMode elide, int width);
QString elided(QStringView text, const QFontMetricsF& metrics, Qt::TextElideMode elide, qreal width);

}  // namespace RowText
