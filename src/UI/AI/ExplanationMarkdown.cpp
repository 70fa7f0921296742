/*
 * Joins an explanation's parts into one Markdown string, in a fixed order.
 */
#include "UI/AI/ExplanationMarkdown.h"

#include <QStringList>

namespace {

// An empty list gives an empty string, so its bold heading stays with nothing under it.
QString bullets(const QStringList& items) {
    QStringList lines;
    for (const QString& item : items) lines.append(QStringLiteral("- ") + item);
    return lines.join(u'\n');
}

} // namespace

QString explanationMarkdown(const AIExplainResult& result) {
    return QStringLiteral("### ") + result.headline + QStringLiteral("\n\n") + result.summary +
           QStringLiteral("\n\n**Key Changes:**\n") + bullets(result.keyChanges) +
           QStringLiteral("\n\n**Review Notes:**\n") + bullets(result.riskNotes);
}
