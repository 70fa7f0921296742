#pragma once

#include <QString>

// A generated pull- or merge-request title and Markdown body.
struct GeneratedPRDescription {
    QString title{};
    QString body{};
    bool usedLLM = false;  // from the configured language model rather than the commit-list template

    bool operator==(const GeneratedPRDescription&) const = default;
};
