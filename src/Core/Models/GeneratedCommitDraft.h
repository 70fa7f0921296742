#pragma once

#include <QString>

// A generated commit message and who wrote it: the model's name ("Ollama (<model>)" for a local Ollama
// server), "Local Template" for the offline generator, or "Local Analyzer" when it had no files.
struct GeneratedCommitDraft {
    QString subject{};
    QString body{};  // may be empty
    QString sourceLabel{};

    bool operator==(const GeneratedCommitDraft&) const = default;
};
