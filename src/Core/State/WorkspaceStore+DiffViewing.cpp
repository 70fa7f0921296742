#include "Core/State/WorkspaceStore.h"

#include "Core/Models/ReviewStackModels.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString workingCopySource = QStringLiteral("workingCopy");

// The before and after files of one external comparison, in a folder of their own that only the user can
// read, left in place for the tool to read after we return.
struct ComparisonFiles {
    QString before;
    QString after;
};

std::optional<ComparisonFiles> writeComparisonFiles(const QString& fileName, const QByteArray& committed,
                                                    const QString& workingFile) {
    QTemporaryDir folder(QDir::temp().filePath(
        QStringLiteral("KelvoGitDiff-%1-").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())));
    if (!folder.isValid()) return std::nullopt;
    folder.setAutoRemove(false);
    ComparisonFiles files{folder.filePath(QStringLiteral("HEAD-") + fileName), workingFile};
    QFile before(files.before);
    if (!before.open(QIODevice::WriteOnly | QIODevice::NewOnly) || before.write(committed) != committed.size())
        return std::nullopt;
    if (!QFileInfo::exists(workingFile)) {
        files.after = folder.filePath(QStringLiteral("DELETED-") + fileName);
        QFile deleted(files.after);
        if (!deleted.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return std::nullopt;
    }
    return files;
}

}  // namespace

QString WorkspaceStore::richDiffSource(bool allowsStagingActions) const {
    if (m_isCompareSheetPresented && m_compareResult)
        return QStringLiteral("compare:%1..%2").arg(m_compareResult->baseRef, m_compareResult->compareRef);
    const bool onWorkingCopy = m_sidebarSelection.kind() == RepoSidebarDestination::Kind::workingCopy;
    if (allowsStagingActions || onWorkingCopy) return workingCopySource;
    if (m_sidebarSelection.kind() == RepoSidebarDestination::Kind::stashes) {
        if (const auto stash = selectedStash()) return QStringLiteral("stash:") + stash->sha;
    }
    if (const auto commit = selectedCommit()) return QStringLiteral("commit:") + commit->sha;
    return workingCopySource;
}

void WorkspaceStore::loadRichDiffTexts(const FileChange& file, bool allowsStagingActions) {
    const auto repository = activeRepository();
    if (!repository || RichDiffKind::detect(file.fileName()).kind() == RichDiffKind::Kind::none) return;
    const QString source = richDiffSource(allowsStagingActions);
    const LoadTicket ticket = m_richDiffLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    std::function<RepositoryActor::BeforeAndAfterText()> load;
    if (source.startsWith(u"compare:")) {
        load = [actor, base = m_compareResult->baseRef, compare = m_compareResult->compareRef, path = file.path] {
            return actor->loadCompareBeforeAndAfterText(base, compare, path);
        };
    } else if (source.startsWith(u"stash:")) {
        load = [actor, index = selectedStash()->index, path = file.path] {
            return actor->loadStashBeforeAndAfterText(index, path);
        };
    } else if (source.startsWith(u"commit:")) {
        load = [actor, sha = selectedCommit()->sha, path = file.path] {
            return actor->loadCommitBeforeAndAfterText(sha, path);
        };
    } else {
        load = [actor, path = file.path] { return actor->loadBeforeAndAfterText(path); };
    }
    runInBackground(m_gitPool, std::move(load))
        .then(this, [this, ticket, source, path = file.path](const RepositoryActor::BeforeAndAfterText& texts) {
            if (!m_richDiffLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            setActiveRichDiffBeforeText(texts.before);
            setActiveRichDiffAfterText(texts.after);
            setActiveRichDiffSource(source);
            setActiveRichDiffPath(path);
        });
}

void WorkspaceStore::reloadShownFileDiff(bool allowsStagingActions) {
    if (allowsStagingActions || m_sidebarSelection.kind() == RepoSidebarDestination::Kind::workingCopy) {
        loadDiffForSelectedWorkingCopyFile();
    } else if (m_sidebarSelection.kind() == RepoSidebarDestination::Kind::stashes) {
        if (const auto stash = selectedStash(); stash && m_selectedStashFileID)
            loadDiffForStashFile(stash->id, *m_selectedStashFileID);
    } else if (const auto commit = selectedCommit(); commit && m_selectedCommitFileID) {
        loadCommitFileDiff(commit->id, *m_selectedCommitFileID, /*reloadHunks*/ true);
    }
}

void WorkspaceStore::openFileInPreferredEditor(const QString& relativePath) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString path = QDir(expandedLocalPath(repository->localPath)).filePath(relativePath);
    if (!QFileInfo::exists(path)) {
        showToast(QStringLiteral("File does not exist on disk."), QStringLiteral("exclamationmark.triangle.fill"),
                  /*isError*/ true);
        return;
    }
    const QString editor = QSettings().value(QStringLiteral("kelvo.preferredEditor"), QStringLiteral("Cursor")).toString();
    // Without the editor installed, the desktop's application for the file's type opens it.
    if (!applicationLauncher().openFileInApplication(editor, path)) applicationLauncher().openWithDefaultApplication(path);
}

void WorkspaceStore::openFileInExternalDiffTool(const FileChange& file) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    const QString workingFile = QDir(expandedLocalPath(repository->localPath)).filePath(file.path);
    const QString tool =
        QSettings().value(QStringLiteral("kelvo.preferredMergeTool"), QStringLiteral("Kaleidoscope")).toString();
    runInBackground(m_gitPool,
                    [actor, file, workingFile] {
                        return writeComparisonFiles(file.fileName(),
                                                    actor->loadFileData(QStringLiteral("HEAD"), file.path).value_or(QByteArray()),
                                                    workingFile);
                    })
        .then(this, [this, tool](const std::optional<ComparisonFiles>& files) {
            if (!files) {
                showToast(QStringLiteral("Could not write the committed version for the diff tool."),
                          QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                return;
            }
            if (!applicationLauncher().compareFilesInApplication(tool, files->before, files->after)) {
                showToast(QStringLiteral("External diff tool \u201C%1\u201D CLI not found. Configure in Settings \u2192 General.")
                              .arg(tool),
                          QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
            }
        });
}
