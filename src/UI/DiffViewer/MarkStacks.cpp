/*
 * Copies text while dropping combining marks stacked past the limit, and records them as runs of
 * original positions that keptPosition subtracts to map a position into the shortened text.
 */
#include "UI/DiffViewer/MarkStacks.h"

#include <QChar>

namespace MarkStacks {

namespace {

bool isCombiningMark(char32_t character) {
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

}  // namespace

qsizetype BoundedStart::keptPosition(qsizetype position) const {
    qsizetype kept = position;
    for (const Run& run : leftOut) {
        if (run.start >= position) break;
        // Only the part of a run before the position counts: with 5 units left out from 9,
        // position 11 maps to 11 - 2 = 9.
        kept -= std::min(run.length, position - run.start);
    }
    return std::min(kept, text.size());
}

QString bounded(QStringView text) { return boundedStart(text, text.size()).text; }

BoundedStart boundedStart(QStringView text, qsizetype keep) {
    BoundedStart start;
    QString& kept = start.text;
    kept.reserve(std::min(text.size(), keep));
    int stacked = 0;
    // The length is checked before each character, so a surrogate pair can end one unit past
    // `keep`.
    for (qsizetype i = 0; i < text.size() && kept.size() < keep;) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t character = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        stacked = isCombiningMark(character) ? stacked + 1 : 0;
        // Adjoining left-out marks extend the last run, which keeps the runs ordered and disjoint
        // for keptPosition's early stop.
        if (stacked <= drawnMarks)
            kept.append(text.sliced(i, length));
        else if (!start.leftOut.isEmpty() && start.leftOut.last().start + start.leftOut.last().length == i)
            start.leftOut.last().length += length;
        else
            start.leftOut.append({i, length});
        i += length;
    }
    return start;
}

}  // namespace MarkStacks
