#include "Core/AI/AICommitMessageService.h"

#include "Core/AI/AIModelGate.h"
#include "Core/AI/AIServiceError.h"
#include "Core/AI/ModelReplyText.h"
#include "Core/Models/GraphemeText.h"

#include <QJsonArray>

namespace {

constexpr qsizetype promptDiffCharacters = 14'000;

QString reviewSystemPrompt(const QString& branchName) {
    return QStringLiteral("You are a senior code reviewer auditing a pre-commit Git diff on branch '") + branchName +
           QStringLiteral("'.\nReturn STRICT JSON with keys:\n"
                          R"({"summary":"1-2 sentence overview","findings":[{"severity":"Critical"|"Warning"|)"
                          R"("Suggestion","file":"path","title":"short title","detail":"actionable fix"}]})"
                          "\nFocus on bugs, security/leaked secrets, race conditions, error handling, and leftover "
                          "debug statements. Keep findings concise (max 8).");
}

// Every word's first letter in upper case and the rest in lower case; words end at blanks and line breaks.
QString capitalizedWords(const QString& text) {
    QString result = text;
    bool wordStart = true;
    for (QChar& c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = c.isSpace();
    }
    return result;
}

AICodeReviewFinding::Severity severityFromModel(const QString& text) {
    const QString word = capitalizedWords(text);
    if (word == u"Critical") return AICodeReviewFinding::Severity::critical;
    if (word == u"Warning") return AICodeReviewFinding::Severity::warning;
    return AICodeReviewFinding::Severity::suggestion;
}

// The model's audit; none when the reply is not the JSON the prompt asked for.
std::optional<AICodeReviewResult> reviewFromReply(const QString& reply) {
    const auto object = ModelReplyText::jsonObject(reply);
    if (!object) return std::nullopt;
    const auto summary = ModelReplyText::requiredString(*object, u"summary");
    const QJsonValue findings = object->value(u"findings");
    if (!summary || !findings.isArray()) return std::nullopt;

    AICodeReviewResult result{.summary = *summary, .usedLLM = true, .findings = {}};
    for (const QJsonValue& value : findings.toArray()) {
        if (!value.isObject()) return std::nullopt;
        const QJsonObject finding = value.toObject();
        const auto severity = ModelReplyText::requiredString(finding, u"severity");
        const auto file = ModelReplyText::optionalString(finding, u"file", QStringLiteral("Working Copy"));
        const auto title = ModelReplyText::requiredString(finding, u"title");
        const auto detail = ModelReplyText::requiredString(finding, u"detail");
        if (!severity || !file || !title || !detail) return std::nullopt;
        result.findings.append(
            {.severity = severityFromModel(*severity), .file = *file, .title = *title, .detail = *detail});
    }
    return result;
}

} // namespace

AICodeReviewResult AICommitMessageService::reviewDiff(const QString& rawDiff, const QString& branchName,
                                                      const AIRequestSettings& settings) const {
    const auto url = modelEndpoint(settings.provider, settings.endpoint, settings.apiKey);
    if (!url) return runLocalStaticReview(rawDiff);
    try {
        const QString reply = callRawChat(*url, settings.model, settings.apiKey, reviewSystemPrompt(branchName),
                                          GraphemeText::leading(rawDiff, promptDiffCharacters));
        if (auto review = reviewFromReply(reply)) return *review;
    } catch (const AIServiceError&) {
        // Any failure of the model leaves the answer to the offline scan.
    }
    return runLocalStaticReview(rawDiff);
}
