/*
 * Finds where user-perceived characters begin and end, to cut, count and index text. Each function
 * first tries a cheap answer from plain ASCII or from the length, and falls back on Qt's grapheme
 * boundary finder when that cannot settle it. Offsets and lengths are in UTF-16 units throughout.
 */
#include "Core/Models/GraphemeText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <numeric>

namespace GraphemeText {

namespace {

bool isPrintableAscii(QChar character) {
    return character.unicode() >= 0x20 && character.unicode() < 0x7F;
}

}  // namespace

QString leading(QStringView text, qsizetype count) {
    if (count <= 0) return {};

    // Between two printable ASCII characters there is always a character boundary, so hashes and plain
    // names need no boundary search.
    const qsizetype probe = std::min(text.size(), count + 1);
    // One unit past the cut is checked too: for "e" followed by a combining accent and a count of
    // 1, the accent is seen and the boundary search keeps the pair whole.
    if (std::all_of(text.begin(), text.begin() + probe, isPrintableAscii)) return text.left(count).toString();

    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) break;
        end = next;
    }
    return text.left(end).toString();
}

bool isPlainAscii(QStringView text) {
    // A carriage return and line feed together form one character, so a text with a carriage
    // return cannot use unit offsets.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && c != u'\r'; });
}

QList<int> characterStarts(QStringView text) {
    QList<int> offsets;
    if (isPlainAscii(text)) {
        // The extra slot holds the closing length: "ab" gives 0, 1, 2 and an empty text gives just
        // 0.
        offsets.resize(text.size() + 1);
        std::iota(offsets.begin(), offsets.end(), 0);
        return offsets;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    offsets.append(0);
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) offsets.append(int(next));
    if (offsets.last() != text.size()) offsets.append(int(text.size()));
    return offsets;
}

qsizetype characterCount(QStringView text) {
    if (isPlainAscii(text)) return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype characters = 0;
    while (finder.toNextBoundary() > 0) ++characters;
    return characters;
}

bool hasMoreCharactersThan(QStringView text, qsizetype count) {
    // A character takes at least one unit, so a text this short cannot exceed the count.
    if (text.size() <= count) return false;
    if (text.size() > mostUnits(count)) return true;
    return characterCount(text) > count;
}

}  // namespace GraphemeText
