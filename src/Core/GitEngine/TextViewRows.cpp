#include "Core/GitEngine/TextViewRows.h"

#include "Core/GitEngine/TextLines.h"

namespace TextViewRows {

namespace {

// A control that no font draws but that changes what a row shows: a C1 control (Qt reads U+009C as the
// separator of a text's length variants, so eliding or drawing the text shows only one part of it), a
// bidirectional mark, embedding, override or isolate (each reorders the characters after it) and the
// zero-width no-break space.
bool isHiddenControl(QChar character) {
    const char16_t unit = character.unicode();
    return (unit >= 0x0080 && unit <= 0x009F) || unit == 0x061C || unit == 0x200E || unit == 0x200F ||
           (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) || unit == 0xFEFF;
}

// The mark for a character that a Qt text view breaks at or hides; the character itself otherwise.
QChar shown(QChar character) {
    switch (character.unicode()) {
    // Arrows and signs that common monospaced fonts carry, unlike the control pictures (U+2400...).
    case 0x000A: return QChar(0x2193);  // DOWNWARDS ARROW
    case 0x000B: return QChar(0x21A7);  // DOWNWARDS ARROW FROM BAR
    case 0x000C: return QChar(0x21A1);  // DOWNWARDS TWO HEADED ARROW
    case 0x000D: return QChar(0x21E4);  // LEFTWARDS ARROW TO BAR
    case 0x0085: return QChar(0x21B2);  // DOWNWARDS ARROW WITH TIP LEFTWARDS
    case 0x2028: return QChar(0x21B5);  // DOWNWARDS ARROW WITH CORNER LEFTWARDS
    case 0x2029: return QChar(0x00B6);  // PILCROW SIGN
    case 0xFDD0: case 0xFDD1: return QChar(QChar::ReplacementCharacter);
    default: return isHiddenControl(character) ? QChar(QChar::ReplacementCharacter) : character;
    }
}

}  // namespace

QString oneRow(QStringView line) {
    QString row = line.toString();
    for (QChar& character : row) character = shown(character);
    return row;
}

QString withOnlyLineFeedBreaks(QStringView text) {
    QString marked = text.toString();
    for (QChar& character : marked)
        if (character != u'\n') character = shown(character);
    return marked;
}

Rows fromFile(QStringView text) {
    Rows rows;
    if (text.isEmpty()) return rows;
    QList<QStringView> lines = TextLines::split(text);
    const bool endsWithLineFeed = lines.last().isEmpty();
    if (endsWithLineFeed) lines.removeLast();
    QStringList shownLines;
    shownLines.reserve(lines.size());
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QStringView line = lines[index];
        const bool endedByLineFeed = endsWithLineFeed || index + 1 < lines.size();
        if (endedByLineFeed && line.endsWith(u'\r')) line.chop(1);
        shownLines.append(oneRow(line));
    }
    return {shownLines.join(QLatin1Char('\n')), lines.size()};
}

Rows fromLines(const QStringList& lines) {
    QStringList shownLines;
    shownLines.reserve(lines.size());
    for (const QString& line : lines) shownLines.append(oneRow(line));
    return {shownLines.join(QLatin1Char('\n')), lines.size()};
}

}  // namespace TextViewRows
