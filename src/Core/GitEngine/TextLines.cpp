/*
 * Cuts text into views and trims it into copies: the lines point into the caller's text, which
 * must outlive them, while trimmed results own their characters. Both trimmers pass their own test
 * to one shared loop.
 */
#include "Core/GitEngine/TextLines.h"

namespace TextLines {

namespace {

template <typename Trimmed>
QString trimmedWhile(QStringView text, Trimmed trimmed) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmed(text[start])) ++start;
    while (end > start && trimmed(text[end - 1])) --end;
    // A text that is trimmed whole leaves start equal to end, which gives an empty string.
    return text.sliced(start, end - start).toString();
}

}  // namespace

bool isLineBreak(QChar character) {
    switch (character.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

QList<QStringView> split(QStringView text) { return text.split(u'\n'); }

QList<QStringView> splitAtLineEnds(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] != u'\n' && text[index] != u'\r') continue;
        lines.append(text.sliced(start, index - start));
        // Takes "\r\n" as one line end: "a\r\nb" gives "a" and "b", with no empty line between
        // them.
        if (text[index] == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n') ++index;
        start = index + 1;
    }
    lines.append(text.sliced(start));
    return lines;
}

QString trimmedSpacesAndTabs(QStringView text) {
    return trimmedWhile(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString trimmedSpacesTabsAndLineBreaks(QStringView text) {
    return trimmedWhile(text, [](QChar c) { return c == u' ' || c == u'\t' || isLineBreak(c); });
}

}  // namespace TextLines
