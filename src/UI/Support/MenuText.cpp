#include "UI/Support/MenuText.h"

#include "UI/DesignSystem/FittedText.h"
#include "UI/DesignSystem/RowText.h"

QString menuText(QString title) {
    // A menu measures every character of its items and is never wider than a screen, while a title from a
    // repository (a branch name, a subject, a path) can run to megabytes: only what the widest line shows is
    // kept.
    const QStringView shown = FittedText::leadingPart(title, int(RowText::widestLine));
    if (shown.size() < title.size()) title = shown.toString() + QChar(0x2026);
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
