/*
 * Builds review and explanation results with fixed texts, so that a test can name the few values
 * it cares about and take the rest as given. The builders hold no state: equal arguments give
 * equal results, which lets a test call one again to get the expected value.
 */
#pragma once

// Results to show in the AI sheets, and the store and widget helpers of the sheet tests.

#include "UI/Sheets/SheetTestSupport.h"

#include <QStringList>

// The detail is derived from the title: "Leak" gives "Detail of Leak".
inline AICodeReviewFinding finding(AICodeReviewFinding::Severity severity, const QString& title,
                                   const QString& file = QStringLiteral("src/app.js")) {
    return {.severity = severity, .file = file, .title = title, .detail = QStringLiteral("Detail of ") + title};
}

// The summary's count follows the list, so two findings read "Found 2 item(s)"; the line figures
// stay +12/-3 whatever is passed.
inline AICodeReviewResult reviewWith(const QList<AICodeReviewFinding>& findings, bool usedLLM) {
    return {.summary = QStringLiteral("Found %1 item(s) across +12/-3 lines.").arg(findings.size()),
            .usedLLM = usedLLM,
            .findings = findings};
}

// The flag changes nothing but usedLLM. Tests count the list entries, so adding one here changes
// their expected numbers.
inline AIExplainResult explanation(bool usedLLM) {
    return {.title = QStringLiteral("Add the login form"),
            .headline = QStringLiteral("Adds a login form that checks the password before sending it."),
            .summary = QStringLiteral("Commit a1b2c3d by Ann. Modifies 3 file(s) (+80 / -12)."),
            .keyChanges = {QStringLiteral("Touches 3 file(s) with +80 additions and -12 deletions."),
                           QStringLiteral("Introduces or updates symbols: LoginForm, validate."),
                           QStringLiteral("Modified `src/ui/LoginForm.cpp`")},
            .affectedAreas = {QStringLiteral("src/auth"), QStringLiteral("src/ui")},
            .riskNotes = {QStringLiteral("Touches auth/credentials \u2014 double-check no secrets are logged or "
                                         "hardcoded.")},
            .usedLLM = usedLLM};
}
