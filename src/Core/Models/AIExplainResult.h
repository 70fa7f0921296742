#pragma once

#include <QString>
#include <QStringList>

// One AI explanation of a change (a commit, the working copy, a pull or merge request).
// A plain result: no equality.
struct AIExplainResult {
    QString title{};  // the caller's title, passed through
    QString headline{};
    QString summary{};
    QStringList keyChanges{};
    QStringList affectedAreas{};
    QStringList riskNotes{};
    bool usedLLM = false;  // from the configured language model rather than the offline explainer
};
