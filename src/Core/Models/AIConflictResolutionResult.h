#pragma once

#include <QString>

// A proposed merge of one conflict block; nothing is written until the caller applies it.
struct AIConflictResolutionResult {
    QString mergedCode{};  // the text that would replace the block
    QString rationale{};   // one sentence on how the block was resolved
    bool usedLLM = false;  // from the configured language model rather than the offline merger

    bool operator==(const AIConflictResolutionResult&) const = default;
};
