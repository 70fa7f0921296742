/*
 * Turns changed files and their diff into a commit message draft by asking a chat-completions
 * endpoint, and provides the plain chat call for other operations. The gate is consulted first:
 * without an endpoint the offline generator answers, otherwise the prompt is built, sent, checked
 * for its status and parsed into subject and body. Failures leave as AIServiceError, and no local
 * state outlives a call.
 */
#include "Core/AI/AICommitMessageService.h"

#include "Core/AI/AIModelGate.h"
#include "Core/AI/AIServiceError.h"
#include "Core/AI/ChatCompletionsExchange.h"
#include "Core/Models/GraphemeText.h"
#include "Core/Models/StrictUTF8.h"

#include <QRegularExpression>
#include <QStringList>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Both limits are handed to the exchange as its data timeout, which converts them to milliseconds.
constexpr auto commitMessageTimeout = 30s;
constexpr auto rawChatTimeout = 35s;
constexpr qsizetype promptDiffCharacters = 10'000;
constexpr qsizetype providerErrorCharacters = 180;

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// The files' hunks written out as diff text, for when git gave none.
QString synthesizeDiffText(const QList<FileChange>& files) {
    // Each file gives a "---" line with its path, then for each hunk the header and its lines. A
    // file without hunks still contributes its path, so the model sees that it changed.
    QStringList lines;
    for (const FileChange& file : files) {
        lines.append(QStringLiteral("--- ") + file.path);
        for (const DiffHunk& hunk : file.hunks) {
            lines.append(hunk.header);
            for (const DiffLine& line : hunk.lines) {
                // Line content is joined to a one-character marker as in a unified diff; any kind
                // other than addition or deletion counts as context and gets a space.
                const QChar marker = line.kind == DiffLine::Kind::addition   ? u'+'
                                     : line.kind == DiffLine::Kind::deletion ? u'-'
                                                                             : u' ';
                lines.append(marker + line.content);
            }
        }
    }
    return lines.join(u'\n');
}

// The file list is sent in full and comes before the diff, so files whose hunks fall past the diff
// limit are still named, with counts such as "src/a.cpp (+3/-1)".
QString commitMessagePrompt(const QList<FileChange>& files, const QString& rawDiff) {
    QStringList fileLines;
    for (const FileChange& file : files) {
        fileLines.append(badgeLetter(file.status) + u' ' + file.path + QStringLiteral(" (+") +
                         QString::number(file.additions) + QStringLiteral("/-") + QString::number(file.deletions) +
                         u')');
    }
    const QString diff = rawDiff.isEmpty() ? synthesizeDiffText(files) : rawDiff;
    return QStringLiteral("Generate a git commit message for these changes following the template instructions "
                          "strictly.\nOutput ONLY the commit message (first line = subject, blank line, optional "
                          "body). No markdown fences.\n\nChanged files:\n") +
           fileLines.join(u'\n') + QStringLiteral("\n\nDiff:\n") + GraphemeText::leading(diff, promptDiffCharacters);
}

// The model's reply as a draft: fences dropped, the first line the subject, the text after the first blank
// line the body.
GeneratedCommitDraft draftFromReply(const QString& reply, const QString& sourceLabel) {
    // Trimmed again once the fences are gone: a reply that opens with a fence on a line of its own would
    // otherwise start with a line break and lose its subject.
    const QString text = reply.trimmed().remove(QStringLiteral("```")).trimmed();
    // "Fix crash\n\nFirst\n\nSecond" splits into three blocks: the first gives the subject, and
    // the other two are joined again with their blank line, so paragraphs in the body survive.
    // Empty text still gives one empty block, which makes takeFirst valid.
    QStringList blocks = text.split(QStringLiteral("\n\n"));
    // Covers the Unicode line and paragraph separators besides the usual breaks, so the subject is
    // a single line whichever break the model used.
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{0085}\\x{2028}\\x{2029}]"));
    const QString subject = blocks.takeFirst().split(lineBreak).first().trimmed();
    return {subject, blocks.join(QStringLiteral("\n\n")).trimmed(), sourceLabel};
}

// The start of an error reply, for the provider error. The key is blanked out should the server repeat it.
QString providerErrorDetail(int status, const QByteArray& body, const QString& apiKey) {
    std::optional<QString> text = strictUTF8(body);
    // A body that does not decode as text is not quoted; the status alone describes the failure.
    if (!text) return QStringLiteral("HTTP ") + QString::number(status);
    // Blanked before the cut: a key that starts at character 170 would be split by the
    // 180-character limit, and its remaining first part would no longer match. The empty key is
    // skipped because replacing an empty string would insert the placeholder throughout the text.
    if (!apiKey.isEmpty()) text->replace(apiKey, QStringLiteral("[API key]"));
    return GraphemeText::leading(*text, providerErrorCharacters);
}

} // namespace

GeneratedCommitDraft AICommitMessageService::generate(const QList<FileChange>& files, const QString& rawDiff,
                                                      const CommitMessageTemplate& commitTemplate,
                                                      AIProviderPreset provider, const QString& endpointURL,
                                                      const QString& modelName, const QString& apiKey) const {
    const std::optional<QUrl> url = modelEndpoint(provider, endpointURL, apiKey);
    // This is the sole way to the offline generator here; once an endpoint exists, errors from the
    // request reach the caller.
    if (!url) return generateLocally(files, commitTemplate);

    // The label travels with the draft as its source. A model called "llama3" on the Ollama preset
    // shows as "Ollama (llama3)", on other presets as "llama3".
    const QString providerLabel =
        provider == AIProviderPreset::ollama ? QStringLiteral("Ollama (") + modelName + u')' : modelName;
    return callOpenAICompatibleEndpoint(*url, modelName, apiKey, commitTemplate, files, rawDiff, providerLabel);
}

GeneratedCommitDraft AICommitMessageService::callOpenAICompatibleEndpoint(
    const QUrl& url, const QString& model, const QString& apiKey, const CommitMessageTemplate& commitTemplate,
    const QList<FileChange>& files, const QString& rawDiff, const QString& providerLabel) const {
    const QByteArray body =
        ChatCompletionsExchange::requestBody(model, commitTemplate.systemPrompt, commitMessagePrompt(files, rawDiff));
    const auto reply = ChatCompletionsExchange::send(url, apiKey, body, commitMessageTimeout);
    // The status is tested before parsing, since an error body need not have the shape of a chat
    // reply and would otherwise be reported as unreadable.
    if (!isSuccess(reply.status))
        throw AIServiceError::providerStatus(reply.status, providerErrorDetail(reply.status, reply.body, apiKey));
    GeneratedCommitDraft draft = draftFromReply(ChatCompletionsExchange::firstChoiceContent(reply.body), providerLabel);
    // Both parts must be empty to count as no answer. A reply made of fences alone ends up here,
    // because draftFromReply removes them first.
    if (draft.subject.isEmpty() && draft.body.isEmpty()) throw AIServiceError::emptyReply();
    return draft;
}

QString AICommitMessageService::callRawChat(const QUrl& url, const QString& model, const QString& apiKey,
                                            const QString& systemPrompt, const QString& userPrompt) const {
    const auto reply = ChatCompletionsExchange::send(
        url, apiKey, ChatCompletionsExchange::requestBody(model, systemPrompt, userPrompt), rawChatTimeout);
    // Unlike the commit-message request, the error carries the status without any of the reply's
    // text.
    if (!isSuccess(reply.status)) throw AIServiceError::badServerResponse(reply.status);
    return ChatCompletionsExchange::firstChoiceContent(reply.body);
}
