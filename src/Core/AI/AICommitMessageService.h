#pragma once

#include "Core/Models/AIProviderPreset.h"
#include "Core/Models/CommitMessageTemplate.h"
#include "Core/Models/GeneratedCommitDraft.h"
#include "Core/Models/WorkingCopyModels.h"

#include <QList>
#include <QString>
#include <QUrl>

// The AI assistant. Each operation either asks a chat-completions endpoint once or answers with an offline
// analyser. It keeps no state: the settings come in as arguments, read by the caller beforehand, and any
// number of calls may run at once. The functions block (the network included): run them off the main
// thread. Failed requests throw AIServiceError.
class AICommitMessageService {
public:
    // A commit message for the changed files. The endpoint is asked only when the provider is not the
    // offline one, `endpointURL` is a non-empty URL and, for the OpenAI and the custom presets, `apiKey` is
    // not blank (a local Ollama server needs none); otherwise the offline generator answers. A failed
    // request is thrown as it is: there is no offline fallback then.
    GeneratedCommitDraft generate(const QList<FileChange>& files, const QString& rawDiff,
                                  const CommitMessageTemplate& commitTemplate, AIProviderPreset provider,
                                  const QString& endpointURL, const QString& modelName, const QString& apiKey) const;

    // The offline generator: a message in the template's style (its short label, lower-cased, picks
    // "conventional", "gitmoji", "detailed" or else the concise style) built from the file list alone: from
    // the staged files when there are any, else from all. Never fails.
    static GeneratedCommitDraft generateLocally(const QList<FileChange>& files,
                                                const CommitMessageTemplate& commitTemplate);

    // Asks the endpoint for a commit message for `files`: the template's prompt as the system message, the
    // file list and the diff (`rawDiff`, else one written from the files' hunks) as the user message. The
    // reply's first line becomes the subject, its text after the first blank line the body. Waits up to
    // 30 s for data. A status outside 200-299 throws the provider error, which quotes the reply's start.
    GeneratedCommitDraft callOpenAICompatibleEndpoint(const QUrl& url, const QString& model, const QString& apiKey,
                                                      const CommitMessageTemplate& commitTemplate,
                                                      const QList<FileChange>& files, const QString& rawDiff,
                                                      const QString& providerLabel) const;

    // One chat exchange: the first choice's text exactly as received, or the empty text without choices.
    // Waits up to 35 s for data. A status outside 200-299 throws a bad server response.
    QString callRawChat(const QUrl& url, const QString& model, const QString& apiKey, const QString& systemPrompt,
                        const QString& userPrompt) const;
};
