#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkspaceStore.h"

void WorkspaceStore::continueActiveGitOperation() { runActiveOperationStep(/*isContinue*/ true); }

void WorkspaceStore::abortActiveGitOperation() { runActiveOperationStep(/*isContinue*/ false); }

void WorkspaceStore::runActiveOperationStep(bool isContinue) {
    const auto repository = activeRepository();
    if (!repository) return;
    // The state acted on is the one shown when the button was pressed, even if a refresh changes it
    // before git runs.
    const RepositoryOperationState state = m_activeOperationState;
    if (state == RepositoryOperationState::normal) return;
    const auto actor = actorFor(*repository);
    const GitOperationToken busy = beginGitOperation();
    const QString operationLabel = label(state).toLower();

    runInBackground(m_gitPool, [actor, state, isContinue] {
        if (isContinue)
            actor->continueOperation(state);
        else
            actor->abortOperation(state);
    }).then(this, [this, repositoryID = repository->id, busy, isContinue, operationLabel](QFuture<void> done) {
        std::optional<QString> failure;
        try {
            done.waitForFinished();  // rethrows the work's failure
        } catch (const GitCLIError& error) {
            failure = error.errorDescription();
        }
        const auto report = [this, busy, isContinue, operationLabel, failure] {
            if (failure)
                showToast(*failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
            else if (isContinue)
                showToast(QStringLiteral("Continued ") + operationLabel, QStringLiteral("checkmark.circle.fill"));
            else
                showToast(QStringLiteral("Aborted ") + operationLabel, QStringLiteral("arrow.uturn.backward.circle"));
        };
        // A continue that stopped again (a rebase on its next conflict) is reloaded too, so the banner shows
        // where it stands; a failed abort changed nothing.
        if (failure && !isContinue) {
            report();
            return;
        }
        refreshChangedRepository(repositoryID).then(this, report);
    });
}
