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

QString bounded(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    int stacked = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t character = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        stacked = isCombiningMark(character) ? stacked + 1 : 0;
        if (stacked <= drawnMarks) kept.append(text.sliced(i, length));
        i += length;
    }
    return kept;
}

}  // namespace MarkStacks
