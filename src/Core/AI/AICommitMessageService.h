#pragma once

#include "Core/AI/AIRequestSettings.h"
#include "Core/Models/AIConflictResolutionResult.h"
#include "Core/Models/AIExplainResult.h"
#include "Core/Models/AIProviderPreset.h"
#include "Core/Models/BranchComparison.h"
#include "Core/Models/CommitMessageTemplate.h"
#include "Core/Models/GeneratedCommitDraft.h"
#include "Core/Models/GeneratedPRDescription.h"
#include "Core/Models/WorkingCopyModels.h"
#include "Core/Models/WorktreeLFSBisectModels.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The AI assistant. Each operation either asks a chat-completions endpoint once or answers with an offline
// analyser. It keeps no state: the settings come in as arguments, read by the caller beforehand, and any
// number of calls may run at once. The functions block (the network included): run them off the main
// thread. Commit messages report a failed request (AIServiceError); every other operation then answers
// with its offline analyser for the same input, and its result's `usedLLM` says which of the two answered.
//
// Whether the model is asked is the same test everywhere (modelEndpoint in AIModelGate.h).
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
    // 30 s for data. A status outside 200-299 throws the provider error, which quotes the reply's start; a
    // reply without text throws too, so an empty answer never replaces the user's draft.
    GeneratedCommitDraft callOpenAICompatibleEndpoint(const QUrl& url, const QString& model, const QString& apiKey,
                                                      const CommitMessageTemplate& commitTemplate,
                                                      const QList<FileChange>& files, const QString& rawDiff,
                                                      const QString& providerLabel) const;

    // A review of a unified diff: the model's audit as strict JSON (the diff's first 14,000 characters
    // sent), else the offline scan. Never fails.
    AICodeReviewResult reviewDiff(const QString& rawDiff, const QString& branchName,
                                  const AIRequestSettings& settings) const;
    // The offline scan of the added lines: leaked credentials (masked in the finding), force operations,
    // debug statements and TODO markers, and a large deletion; at most 16 findings.
    static AICodeReviewResult runLocalStaticReview(const QString& rawDiff);

    // A pull-request title and Markdown body for merging `headBranch` into `baseBranch`: the model's, else
    // the template's. Never fails; an empty or failed reply gives the template.
    GeneratedPRDescription generatePRDescription(const BranchComparison& comparison, const QString& baseBranch,
                                                 const QString& headBranch, const AIRequestSettings& settings) const;
    // The template: the newest commit's subject as the title, the commits (at most 15) and the diff
    // statistics as the body.
    static GeneratedPRDescription describePullRequestFromCommits(const BranchComparison& comparison,
                                                                 const QString& baseBranch, const QString& headBranch);

    // A proposed merge of one conflict block: the model's, asked for as strict JSON, else the offline
    // merger's. Never fails. `base` is none when the common ancestor's text is unknown.
    AIConflictResolutionResult resolveConflictBlock(const QString& filePath, const std::optional<QString>& base,
                                                    const QString& ours, const QString& theirs,
                                                    const QString& oursLabel, const QString& theirsLabel,
                                                    const AIRequestSettings& settings) const;
    // The offline three-way merger: a side that alone changed, else ours with theirs' new lines added.
    static AIConflictResolutionResult resolveConflictLocally(const std::optional<QString>& base, const QString& ours,
                                                             const QString& theirs);

    // An explanation of a change (a commit, the working copy, a pull or merge request): the model's, asked
    // for as strict JSON with the diff's first 15,000 characters, else the offline explainer's. Never fails;
    // the result's title is `title` on every path.
    AIExplainResult explainCommitOrDiff(const QString& title, const QString& metadata, const QString& rawDiff,
                                        const AIRequestSettings& settings) const;
    // The offline explainer: files, line counts, declared symbols, affected areas and risk notes read from
    // the diff in one pass.
    static AIExplainResult runLocalExplain(const QString& title, const QString& metadata, const QString& rawDiff);

    // One chat exchange: the first choice's text exactly as received, or the empty text without choices.
    // Waits up to 35 s for data. A status outside 200-299 throws a bad server response.
    QString callRawChat(const QUrl& url, const QString& model, const QString& apiKey, const QString& systemPrompt,
                        const QString& userPrompt) const;
};
