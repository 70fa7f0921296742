#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/State/CloneDestination.h"
#include "Core/State/LocalPath.h"
#include "Core/State/OutcomeTexts.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

GitCLIExecutor resolvedGit() { return GitCLIExecutor(GitCLIExecutor::resolveGitPath()); }

}  // namespace

QFuture<void> WorkspaceStore::cloneRepository(const QString& remoteURL, const QString& destinationParent,
                                              const QString& folderName,
                                              const std::optional<QUuid>& logicalFolderID) {
    const QString address = remoteURL.trimmed();
    if (address.isEmpty()) return QtFuture::makeReadyFuture();
    // An empty name, "..", or a name with "/" would clone into the parent itself or beside it.
    if (const auto problem = cloneDirectoryNameProblem(folderName)) {
        showToast(*problem, failureSymbol, /*isError*/ true);
        return QtFuture::makeReadyFuture();
    }
    const QString destination = cloneDestinationPath(destinationParent, folderName);

    // Busy until the clone is in the library or its failure is reported.
    GitOperationToken busy = beginGitOperation();
    return runInBackground(m_gitPool,
                           [address, destination] { return RepositoryActor::clone(address, destination, resolvedGit()); })
        .then(this,
              [this, destination, folderName, logicalFolderID, busy](QFuture<std::optional<QString>> cloned) {
                  std::optional<QString> hookWarning;
                  try {
                      hookWarning = cloned.result();  // rethrows git's failure
                  } catch (const GitCLIError& error) {
                      showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture();
                  }
                  return addLocalRepositoryIntoFolder(destination, logicalFolderID)
                      .then(this, [this, busy, folderName, hookWarning](const AddRepositoryOutcome& outcome) {
                          // The library's own toast says it was added; a hook that failed after the clone
                          // is told over it.
                          if (!outcome.succeeded() || !hookWarning) return;
                          const ToastMessage shown = OutcomeTexts::withHookWarning(
                              ToastMessage{.title = QStringLiteral("Cloned ") + folderName,
                                           .symbol = QStringLiteral("checkmark.seal.fill")},
                              hookWarning);
                          showToast(shown.title, shown.symbol);
                      });
              })
        .unwrap();
}

QFuture<void> WorkspaceStore::initNewLocalRepository(const QString& folder,
                                                     const std::optional<QUuid>& logicalFolderID) {
    return runInBackground(m_gitPool, [folder] { RepositoryActor::initRepository(folder, resolvedGit()); })
        .then(this,
              [this, folder, logicalFolderID](QFuture<void> initialised) {
                  try {
                      initialised.waitForFinished();  // rethrows the folder's or git's failure
                  } catch (const GitCLIError& error) {
                      showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture();
                  } catch (const FileSystemError& error) {
                      showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture();
                  }
                  return addLocalRepositoryIntoFolder(folder, logicalFolderID).then([](AddRepositoryOutcome) {});
              })
        .unwrap();
}

QFuture<AddRepositoryOutcome> WorkspaceStore::addRealLocalRepository(const QString& folder,
                                                                     const std::optional<QUuid>& logicalFolderID) {
    // The folder shown now, when the person asked: the library may show another one once git has answered.
    return addLocalRepositoryIntoFolder(folder, folderForAddedRepository(logicalFolderID));
}

std::optional<QUuid> WorkspaceStore::folderForAddedRepository(const std::optional<QUuid>& chosen) const {
    return chosen ? chosen : m_libraryFilter.folderID();
}

QFuture<AddRepositoryOutcome>
WorkspaceStore::addLocalRepositoryIntoFolder(const QString& folder, const std::optional<QUuid>& logicalFolderID) {
    return runInBackground(m_gitPool, [folder] { return RepositoryActor::validateRepository(folder, resolvedGit()); })
        .then(this,
              [this, logicalFolderID](const QString& topLevel) {
                  return addValidatedRepository(topLevel, logicalFolderID);
              })
        .onFailed(this, [this](const GitCLIError& error) {
            showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
            return AddRepositoryOutcome{};
        });
}

AddRepositoryOutcome WorkspaceStore::addValidatedRepository(const QString& topLevelFolder,
                                                            const std::optional<QUuid>& logicalFolderID) {
    // The same folder is the same repository: compared as git reports it, with the stored "~" expanded,
    // and with links resolved on both sides, so a folder reached through a link is not added twice.
    const QString resolvedTopLevel = linkResolvedPath(topLevelFolder);
    const auto known = std::find_if(m_repositories.cbegin(), m_repositories.cend(), [&](const RepositoryItem& item) {
        const QString stored = expandedLocalPath(item.localPath);
        return stored == topLevelFolder || linkResolvedPath(stored) == resolvedTopLevel;
    });
    if (known != m_repositories.cend()) {
        // A repository whose folder was missing is attached again as it was stored: same id, folder and
        // favourite flag, same place.
        const RepositoryItem existing = *known;
        if (isRepositoryMissing(existing.id))
            mutateMissingRepositoryIDs([&](QSet<QUuid>& missing) { missing.remove(existing.id); });
        openRepository(existing.id);
        showToast(QStringLiteral("Opened ") + existing.name, QStringLiteral("folder.fill"));
        return {.kind = AddRepositoryOutcome::Kind::opened, .repositoryID = existing.id};
    }

    const RepositoryItem added{
        .name = QFileInfo(topLevelFolder).fileName(),
        .localPath = abbreviatedLocalPath(topLevelFolder),
        .logicalFolderID = logicalFolderID,
        .currentBranch = QStringLiteral("\u2026"),
    };
    mutateRepositories([&](QList<RepositoryItem>& repositories) { repositories.prepend(added); });
    persistWorkspace();
    openRepository(added.id);
    showToast(QStringLiteral("Added repository \u201C") + added.name + QStringLiteral("\u201D"),
              QStringLiteral("checkmark.seal.fill"));
    return {.kind = AddRepositoryOutcome::Kind::added, .repositoryID = added.id};
}
