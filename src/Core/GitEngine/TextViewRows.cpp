#include "Core/GitEngine/TextViewRows.h"

#include "Core/GitEngine/TextLines.h"

namespace TextViewRows {

namespace {

// The mark for a character that a Qt text view breaks at or hides; the character itself otherwise.
QChar shown(QChar character) {
    switch (character.unicode()) {
    case 0x000A: return QChar(0x240A);  // SYMBOL FOR LINE FEED
    case 0x000B: return QChar(0x240B);  // SYMBOL FOR VERTICAL TABULATION
    case 0x000C: return QChar(0x240C);  // SYMBOL FOR FORM FEED
    case 0x000D: return QChar(0x240D);  // SYMBOL FOR CARRIAGE RETURN
    case 0x0085: return QChar(0x2424);  // SYMBOL FOR NEWLINE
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
