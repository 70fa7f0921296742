#include "Core/AI/AICommitMessageService.h"

#include "Core/AI/AIModelGate.h"
#include "Core/AI/AIServiceError.h"
#include "Core/AI/ModelReplyText.h"
#include "Core/Models/GraphemeText.h"

namespace {

constexpr qsizetype promptDiffCharacters = 15'000;

const QString& explainSystemPrompt() {
    static const QString prompt = QStringLiteral(
        "You are a principal software engineer explaining a Git commit, working copy diff, or pull request clearly "
        "and concisely.\nReturn STRICT JSON only:\n"
        R"({"headline":"1 crisp sentence stating what & why","summary":"2-3 sentence technical overview",)"
        R"("keyChanges":["bullet 1","bullet 2"],"affectedAreas":["module or layer"],"riskNotes":["potential )"
        R"(risk, edge case, or testing recommendation"]})"
        "\nKeep bullets concise (max 6 keyChanges, max 4 riskNotes).");
    return prompt;
}

QString explainUserPrompt(const QString& title, const QString& metadata, const QString& rawDiff) {
    return QStringLiteral("Title: ") + title + QStringLiteral("\nMetadata: ") + metadata +
           QStringLiteral("\n\nDiff:\n") + GraphemeText::leading(rawDiff, promptDiffCharacters);
}

std::optional<AIExplainResult> explanationFromReply(const QString& reply, const QString& title) {
    const auto object = ModelReplyText::jsonObject(reply);
    if (!object) return std::nullopt;
    const auto headline = ModelReplyText::requiredString(*object, u"headline");
    const auto summary = ModelReplyText::requiredString(*object, u"summary");
    const auto keyChanges = ModelReplyText::optionalStringList(*object, u"keyChanges");
    const auto affectedAreas = ModelReplyText::optionalStringList(*object, u"affectedAreas");
    const auto riskNotes = ModelReplyText::optionalStringList(*object, u"riskNotes");
    if (!headline || !summary || !keyChanges || !affectedAreas || !riskNotes) return std::nullopt;
    return AIExplainResult{.title = title,
                           .headline = *headline,
                           .summary = *summary,
                           .keyChanges = *keyChanges,
                           .affectedAreas = *affectedAreas,
                           .riskNotes = *riskNotes,
                           .usedLLM = true};
}

} // namespace

AIExplainResult AICommitMessageService::explainCommitOrDiff(const QString& title, const QString& metadata,
                                                            const QString& rawDiff,
                                                            const AIRequestSettings& settings) const {
    if (const auto url = modelEndpoint(settings.provider, settings.endpoint, settings.apiKey)) {
        try {
            const QString reply = callRawChat(*url, settings.model, settings.apiKey, explainSystemPrompt(),
                                              explainUserPrompt(title, metadata, rawDiff));
            if (auto explanation = explanationFromReply(reply, title)) return *explanation;
        } catch (const AIServiceError&) {
            // A failed request leaves the explanation to the offline explainer.
        }
    }
    return runLocalExplain(title, metadata, rawDiff);
}
