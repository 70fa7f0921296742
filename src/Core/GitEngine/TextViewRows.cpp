#include "Core/GitEngine/TextViewRows.h"

#include "Core/GitEngine/TextLines.h"

namespace TextViewRows {

namespace {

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
    default: return character;
    }
}

}  // namespace

QString oneRow(QStringView line) {
    QString row = line.toString();
    for (QChar& character : row) character = shown(character);
    return row;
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
