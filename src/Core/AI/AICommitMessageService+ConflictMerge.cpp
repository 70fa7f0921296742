#include "Core/AI/AICommitMessageService.h"

#include "Core/AI/AIModelGate.h"
#include "Core/AI/AIServiceError.h"
#include "Core/AI/ModelReplyText.h"

#include <QSet>
#include <QStringList>

namespace {

QString mergeSystemPrompt(const QString& filePath) {
    return QStringLiteral("You are an expert software engineer resolving a 3-way Git merge conflict in file '") +
           filePath +
           QStringLiteral("'.\nPreserve the intent of BOTH sides when compatible, eliminate duplicate lines, and "
                          "output syntactically valid code with NO conflict markers.\nReturn STRICT JSON only:\n"
                          R"({"mergedCode":"<exact merged code>","rationale":"<1 short sentence explaining how )"
                          R"(the conflict was resolved>"})");
}

QString mergeUserPrompt(const std::optional<QString>& base, const QString& ours, const QString& theirs,
                        const QString& oursLabel, const QString& theirsLabel) {
    return QStringLiteral("=== COMMON ANCESTOR (:1 Base) ===\n") + base.value_or(QStringLiteral("(unavailable)")) +
           QStringLiteral("\n\n=== CURRENT (:2 ") + oursLabel + QStringLiteral(") ===\n") + ours +
           QStringLiteral("\n\n=== INCOMING (:3 ") + theirsLabel + QStringLiteral(") ===\n") + theirs;
}

std::optional<AIConflictResolutionResult> mergeFromReply(const QString& reply, const QString& model) {
    const auto object = ModelReplyText::jsonObject(reply);
    if (!object) return std::nullopt;
    const auto merged = ModelReplyText::requiredString(*object, u"mergedCode");
    const auto rationale = ModelReplyText::optionalString(
        *object, u"rationale", QStringLiteral("Synthesized 3-way merge via ") + model + u'.');
    if (!merged || !rationale) return std::nullopt;
    return AIConflictResolutionResult{.mergedCode = *merged, .rationale = *rationale, .usedLLM = true};
}

bool isBlankLine(const QString& line) {
    for (const QChar c : line)
        if (c != u' ' && c != u'\t') return false;
    return true;
}

} // namespace

AIConflictResolutionResult AICommitMessageService::resolveConflictBlock(
    const QString& filePath, const std::optional<QString>& base, const QString& ours, const QString& theirs,
    const QString& oursLabel, const QString& theirsLabel, const AIRequestSettings& settings) const {
    if (const auto url = modelEndpoint(settings.provider, settings.endpoint, settings.apiKey)) {
        try {
            const QString reply = callRawChat(*url, settings.model, settings.apiKey, mergeSystemPrompt(filePath),
                                              mergeUserPrompt(base, ours, theirs, oursLabel, theirsLabel));
            if (auto merge = mergeFromReply(reply, settings.model)) return *merge;
        } catch (const AIServiceError&) {
            // A failed request leaves the proposal to the offline merger.
        }
    }
    return resolveConflictLocally(base, ours, theirs);
}

AIConflictResolutionResult AICommitMessageService::resolveConflictLocally(const std::optional<QString>& base,
                                                                          const QString& ours,
                                                                          const QString& theirs) {
    const QString o = ours.trimmed();
    const QString t = theirs.trimmed();
    const auto proposal = [](const QString& code, const char* rationale) {
        return AIConflictResolutionResult{
            .mergedCode = code, .rationale = QString::fromUtf8(rationale), .usedLLM = false};
    };
    if (o == t) return proposal(ours, "Both sides made the exact same change \u2014 deduplicated cleanly.");
    if (base && o == base->trimmed())
        return proposal(theirs, "Current side matches Base (:1) \u2014 fast-forwarded to Incoming changes.");
    if (base && t == base->trimmed())
        return proposal(ours, "Incoming side matches Base (:1) \u2014 preserved Current changes.");
    if (o.isEmpty()) return proposal(theirs, "Current block is empty \u2014 kept Incoming additions.");
    if (t.isEmpty()) return proposal(ours, "Incoming block is empty \u2014 kept Current additions.");

    // The line union: ours as it stands, then each new line of theirs that neither ours nor the base has.
    QSet<QString> baseLines;
    for (const QString& line : base.value_or(QString()).split(u'\n'))
        if (!isBlankLine(line)) baseLines.insert(line);
    QStringList merged = ours.split(u'\n');
    QSet<QString> present(merged.cbegin(), merged.cend());
    int added = 0;
    for (const QString& line : theirs.split(u'\n')) {
        if (isBlankLine(line) || present.contains(line) || baseLines.contains(line)) continue;
        merged.append(line);
        present.insert(line);
        ++added;
    }
    const QString rationale =
        added == 0 ? QStringLiteral("Local 3-way merge kept Ours after deduplicating overlapping lines. Review "
                                    "before saving.")
                   : QStringLiteral("Local 3-way merge combined Ours with %1 unique addition(s) from Theirs. "
                                    "Configure OpenAI/Ollama in Settings for LLM semantic merging.")
                         .arg(added);
    return {.mergedCode = merged.join(u'\n'), .rationale = rationale, .usedLLM = false};
}
