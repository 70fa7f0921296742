/*
 * Saves git output to a file the person picks: one commit's patch, the working copy's patch or an
 * archive of a ref. Each export fixes the repository and its actor, asks the chooser for a path,
 * then lets the actor work on the git pool and returns to the store's thread for a toast. Without
 * an active repository or a chooser, or when the dialog is cancelled, nothing happens and nothing
 * is shown. Git and file errors thrown on the pool skip the success step and end as error toasts.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/Models/BranchRef.h"
#include "Core/State/BackgroundWork.h"

#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

// Whole or not at all: a failed write leaves no partial file behind. The bytes are written as git gave them:
// a patch re-encoded as text would no longer apply to a file in another encoding.
void writeAtomically(const QString& path, const QByteArray& bytes) {
    // QSaveFile collects the bytes in a temporary file and only commit() puts it in place, so a
    // file already at this path keeps its content until then.
    QSaveFile file(path);
    // The order matters: a failed open or a short write stops the chain before commit(), and the
    // destructor then discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FileSystemError(path, QStringLiteral("%1 could not be written: %2")
                                        .arg(QFileInfo(path).fileName(), file.errorString()));
    }
}

}  // namespace

// Until a chooser is set, every export returns without asking or writing anything.
void WorkspaceStore::setSaveFileChooser(std::shared_ptr<SaveFileChooser> chooser) {
    m_saveFileChooser = std::move(chooser);
}

void WorkspaceStore::exportCommitPatch(const QString& sha) {
    const auto repository = activeRepository();
    if (!repository || !m_saveFileChooser) return;
    // The repository is fixed before the dialog opens: the patch comes from where the person asked.
    const auto actor = actorFor(*repository);
    // Only the proposed name is shortened: for a sha starting "a1b2c3d4e5" it is "a1b2c3d.patch",
    // while the actor still gets the full sha.
    const auto path = m_saveFileChooser->chooseSaveLocation(
        {.proposedFileName = sha.left(7) + QStringLiteral(".patch"),
         .nameFilters = {QStringLiteral("Patch files (*.patch *.diff *.txt)")}});
    if (!path) return;
    // The patch is produced before writeAtomically is entered, so a git failure never touches the
    // chosen file.
    runInBackground(m_gitPool, [actor, sha, path = *path] { writeAtomically(path, actor->exportCommitPatch(sha)); })
        .then(this, [this, name = QFileInfo(*path).fileName()] {
            showToast(QStringLiteral("Saved patch ") + name, QStringLiteral("doc.badge.plus"));
        })
        .onFailed(this, [this](const GitCLIError& error) { showToast(error.errorDescription(), failureSymbol, true); })
        .onFailed(this, [this](const FileSystemError& error) { showToast(error.errorDescription(), failureSymbol, true); });
}

void WorkspaceStore::exportWorkingCopyPatch(bool stagedOnly) {
    const auto repository = activeRepository();
    if (!repository || !m_saveFileChooser) return;
    const auto actor = actorFor(*repository);
    // For a repository named "notes" this proposes "notes-staged.patch" or "notes-working.patch".
    const auto path = m_saveFileChooser->chooseSaveLocation(
        {.proposedFileName = repository->name + (stagedOnly ? QStringLiteral("-staged") : QStringLiteral("-working")) +
                             QStringLiteral(".patch")});
    if (!path) return;
    runInBackground(m_gitPool, [actor, stagedOnly, path = *path] {
        const QByteArray patch = actor->createPatchFromWorkingCopy(stagedOnly);
        // A patch of nothing but whitespace counts as no changes, and a file already at the path
        // stays as it was. Trimming serves this test alone; the untrimmed bytes are what gets
        // written.
        if (patch.trimmed().isEmpty()) return false;
        writeAtomically(path, patch);
        return true;
    })
        .then(this,
              [this, name = QFileInfo(*path).fileName()](bool written) {
                  // The work's bool tells the two normal endings apart: false means that there was
                  // nothing to write, which is shown as an error toast although nothing was
                  // thrown.
                  if (written)
                      showToast(QStringLiteral("Exported patch ") + name, QStringLiteral("doc.badge.plus"));
                  else
                      showToast(QStringLiteral("No changes to export into a patch."), QStringLiteral("doc"), true);
              })
        .onFailed(this, [this](const GitCLIError& error) { showToast(error.errorDescription(), failureSymbol, true); })
        .onFailed(this, [this](const FileSystemError& error) { showToast(error.errorDescription(), failureSymbol, true); });
}

void WorkspaceStore::exportRepositoryArchive(const QString& ref, const QString& format) {
    const auto repository = activeRepository();
    if (!repository || !m_saveFileChooser) return;
    const auto actor = actorFor(*repository);
    // This decides the proposed file name only; the format goes to the actor as it was given.
    const QString extension = format == QStringLiteral("tar.gz") ? QStringLiteral("tar.gz") : QStringLiteral("zip");
    // The file is named for people: a branch given in full ("refs/heads/v1") by its plain name.
    QString refPart = plainRefName(ref);
    // A slash would read as a folder in the proposed name: with refPart "feature/login",
    // repository "notes" and zip, the name is "notes-feature-login.zip".
    refPart.replace(u'/', u'-');
    const auto path = m_saveFileChooser->chooseSaveLocation(
        {.proposedFileName = repository->name + u'-' + refPart + u'.' + extension});
    if (!path) return;
    // The actor gets the path and writes the archive there itself, so writeAtomically plays no
    // part here.
    runInBackground(m_gitPool, [actor, ref, format, path = *path] { actor->exportArchive(ref, format, path); })
        .then(this,
              [this, path = *path] {
                  const QString exported = QStringLiteral("Exported ") + QFileInfo(path).fileName();
                  showToast(exported, QStringLiteral("archivebox.fill"));
                  // The archive is written whatever the file manager does: a failure to show it keeps saying so.
                  applicationLauncher().revealInFileManager(
                      path, [store = QPointer<WorkspaceStore>(this), exported](const QString& problem) {
                          // The callback may come after the store is gone; the QPointer is null by
                          // then and the message is dropped.
                          if (store)
                              store->showToast(exported + QStringLiteral(", but could not show the folder: ") + problem,
                                               failureSymbol);
                      });
              })
        .onFailed(this, [this](const GitCLIError& error) { showToast(error.errorDescription(), failureSymbol, true); })
        .onFailed(this, [this](const FileSystemError& error) { showToast(error.errorDescription(), failureSymbol, true); });
}
