#include "Core/Models/GraphemeText.h"

#include <QTextBoundaryFinder>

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

qsizetype count(QStringView text) {
    if (std::all_of(text.begin(), text.end(), isPrintableAscii)) return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype characters = 0;
    while (finder.toNextBoundary() >= 0) ++characters;
    return characters;
}

}  // namespace GraphemeText
