#include "Core/State/WorkspaceStore.h"

#include "Core/AI/AIKeychainStore.h"
#include "Core/AI/AIProviderSettings.h"
#include "Core/AI/AIServiceError.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/State/BackgroundWork.h"

#include <QPointer>

namespace {

constexpr int stagedDiffMaxBytes = 24'000;

} // namespace

void WorkspaceStore::generateAICommitMessage() {
    if (m_isGeneratingCommitMessage) return;
    const auto repository = activeRepository();
    if (!repository) return;
    const QList<FileChange> files = repository->workingCopyFiles;
    if (files.isEmpty()) {
        showToast(QStringLiteral("Working copy is clean \u2014 nothing to summarize"), QStringLiteral("sparkles"),
                  /*isError*/ true);
        return;
    }
    // Read once, now: a change of the settings affects only later generations.
    const CommitMessageTemplate chosenTemplate = selectedTemplate();
    const AIProviderSettings settings = AIProviderSettings::forCommitMessage();
    const auto actor = actorFor(*repository);
    setIsGeneratingCommitMessage(true);

    // The keyring answers on the main thread, asynchronously; the store may be gone by then.
    AIKeychainStore::loadAPIKey().then(QtFuture::Launch::Sync, [store = QPointer(this), repositoryID = repository->id,
                                                                actor, files, chosenTemplate,
                                                                settings](const QString& apiKey) {
        if (!store) return;
        WorkspaceStore* const self = store.data();
        runInBackground(self->m_gitPool, [actor, files, chosenTemplate, settings, apiKey, service = self->m_aiService] {
            QString diff;
            try {
                diff = actor->loadRawStagedDiff(stagedDiffMaxBytes);
            } catch (const GitCLIError&) {
                // Without a diff the message is written from the file list and its hunks.
            }
            return service.generate(files, diff, chosenTemplate, settings.provider, settings.endpoint, settings.model,
                                    apiKey);
        }).then(self, [self, repositoryID, chosenTemplate](QFuture<GeneratedCommitDraft> done) {
            try {
                const GeneratedCommitDraft draft = done.result();  // rethrows the request's failure
                // The message describes that repository's changes. The box of another one opened meanwhile
                // holds that one's draft, and one click would commit it under this message: dropped.
                if (self->isActiveRepository(repositoryID)) {
                    self->fillCommitBox(repositoryID, {.subject = draft.subject, .description = draft.body},
                                        /*byAmend*/ false);
                    self->showToast(QStringLiteral("Generated with ") + chosenTemplate.shortLabel +
                                        QStringLiteral(" (") + draft.sourceLabel + u')',
                                    QStringLiteral("sparkles"));
                }
            } catch (const AIServiceError& error) {
                self->showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"),
                                 /*isError*/ true);
            }
            self->setIsGeneratingCommitMessage(false);
        });
    });
}
