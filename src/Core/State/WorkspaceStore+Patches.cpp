/*
 * Opens the patch sheet, and checks or applies a patch file in the active repository. Both git
 * steps catch GitCLIError inside the background work, so callers receive a text or a bool and not
 * that exception. Applying does not run the check first.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"

#include <QFileInfo>

void WorkspaceStore::openPatchArchiveSheet(const std::optional<QString>& commitSHA) {
    // Set before the sheet is presented, so the sheet opens with this commit; an empty value
    // replaces one from an earlier opening.
    setPatchArchiveInitialCommitSHA(commitSHA);
    setIsPatchArchiveSheetPresented(true);
}

// An empty string means that no repository was active, because a check without output is given a
// message of its own.
QFuture<QString> WorkspaceStore::checkPatchFile(const QString& patchPath) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture(QString());
    return runInBackground(m_gitPool, [actor = actorFor(*repository), patchPath] {
        try {
            const QString stat = actor->checkPatch(patchPath);
            return stat.isEmpty() ? QStringLiteral("Patch validated cleanly \u2014 ready to apply.") : stat;
        } catch (const GitCLIError& error) {
            return QStringLiteral("\u26A0\uFE0F Dry-run check warning:\n") + error.errorDescription();
        }
    });
}

QFuture<bool> WorkspaceStore::applyPatchFile(const QString& patchPath, bool asCommit) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture(false);
    return runInBackground(m_gitPool, [actor = actorFor(*repository), patchPath, asCommit] {
               try {
                   actor->applyPatch(patchPath, asCommit);
                   // An empty optional stands for success, a text for the failure.
                   return std::optional<QString>();
               } catch (const GitCLIError& error) {
                   return std::optional<QString>(error.errorDescription());
               }
           })
        .then(this, [this, repositoryID = repository->id, patchPath](const std::optional<QString>& failure) {
            // A stopped "am" changed the repository too: its state is read again either way.
            return refreshChangedRepository(repositoryID).then(this, [this, patchPath, failure] {
                // The toast and the result come after the refresh, so a caller told true finds the
                // repository already read again.
                if (failure) {
                    showToast(*failure, QStringLiteral("exclamationmark.triangle.fill"), true);
                    return false;
                }
                showToast(QStringLiteral("Applied patch ") + QFileInfo(patchPath).fileName(),
                          QStringLiteral("checkmark.circle.fill"));
                return true;
            });
        })
        .unwrap();
}
