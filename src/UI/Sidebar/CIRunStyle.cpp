/*
 * Sorts a CI run's state word into one of four known groups by a case-blind comparison, the first
 * match giving symbol, colour and texts, and shows any other state by its status word beside a
 * neutral symbol.
 */
#include "UI/Sidebar/CIRunStyle.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ForegroundStyle.h"

#include <QStringList>

QString capitalizedWords(const QString& text) {
    QString result = text.toLower();
    // Only white space starts a new word, so "action required" gives "Action Required" but
    // "timed_out" gives "Timed_out".
    bool atWordStart = true;
    for (QChar& character : result) {
        if (character.isSpace()) {
            atWordStart = true;
        } else if (atWordStart) {
            character = character.toUpper();
            atWordStart = false;
        }
    }
    return result;
}

CIRunStyle ciRunStyle(const CIPipelineRunInfo& run, const QPalette& palette) {
    // A run with status "completed" and conclusion "failure" is keyed "failure"; without a
    // conclusion the status is the key. The candidates below must stay lower case to match.
    const QString key = run.conclusion.value_or(run.status).toLower();
    const auto isOneOf = [&](std::initializer_list<const char*> keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const char* candidate) { return key == QLatin1String(candidate); });
    };
    if (isOneOf({"success", "passed"})) {
        return {QStringLiteral("checkmark.circle.fill"), KelvoTheme::aquamarine(), QStringLiteral("Passing"),
                QStringLiteral("Pass")};
    }
    if (isOneOf({"failure", "failed", "timed_out"})) {
        return {QStringLiteral("xmark.circle.fill"), KelvoTheme::coralSignal(), QStringLiteral("Failed"),
                QStringLiteral("Fail")};
    }
    if (isOneOf({"in_progress", "running", "queued", "pending"})) {
        return {QStringLiteral("clock.arrow.circlepath"), StandardColors::color(StandardColors::Name::orange, palette),
                QStringLiteral("Running"), QStringLiteral("Live")};
    }
    if (isOneOf({"cancelled", "canceled", "skipped"})) {
        // The label comes from the key, so a skipped run reads "Skipped" and a cancelled one keeps
        // its spelling.
        return {QStringLiteral("minus.circle.fill"), ForegroundStyle::secondary(palette), capitalizedWords(key),
                QStringLiteral("Skip")};
    }
    // An unknown word is shown as the provider reported the status, even when a conclusion decided the key.
    const QString status = capitalizedWords(run.status);
    return {QStringLiteral("circle.dotted"), ForegroundStyle::secondary(palette), status, status};
}
