#include "UI/Support/PlainToolTip.h"

#include <algorithm>

namespace {

// A tooltip holds what a screen can show: a text past these bounds (a message or name from a repository can
// be megabytes) is escaped and laid out only this far, and ends with "…" so the cut shows.
constexpr qsizetype shownCharacters = 2000;
constexpr int shownLines = 40;

// The start of `text` within both bounds, not ending inside a surrogate pair; the whole text when it fits.
QStringView shownPart(const QString& text) {
    qsizetype end = std::min(text.size(), shownCharacters);
    qsizetype lineEnd = -1;
    for (int lines = 0; lines < shownLines; ++lines) {
        lineEnd = text.indexOf(u'\n', lineEnd + 1);
        if (lineEnd < 0 || lineEnd >= end) return QStringView(text).first(end);
    }
    return QStringView(text).first(lineEnd);
}

}  // namespace

QString plainToolTip(const QString& text) {
    if (text.isEmpty()) return {};
    QStringView shown = shownPart(text);
    if (shown.size() < text.size() && shown.back().isHighSurrogate()) shown.chop(1);
    const QString ending = shown.size() < text.size() ? QStringLiteral("\u2026") : QString();
    return QStringLiteral("<qt style=\"white-space:pre\">") +
           (shown.toString() + ending).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</qt>");
}
