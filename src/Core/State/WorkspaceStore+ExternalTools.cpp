#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/LocalPath.h"
#include "Core/Tools/ExternalDevToolsService.h"
#include "Core/Tools/PreferredApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <QUuid>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

// The before and after files of one external comparison.
struct ComparisonFiles {
    QString folder;  // empty when it could not be made
    QString before;
    QString after;
};

constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

bool writeNewPrivateFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnlyFile) && file.write(content) == content.size();
}

// Writes the committed bytes, and an empty stand-in when the working file is gone, into a new folder that
// only the user can enter, named "KelvoGitDiff-" and a fresh UUID in the temporary folder. The tool reads
// them after we return, so they stay until the application quits.
std::optional<ComparisonFiles> writeComparisonFiles(const QString& fileName, const QByteArray& committed,
                                                    const QString& workingFile) {
    const QString folder = QDir::temp().filePath(
        QStringLiteral("KelvoGitDiff-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // A folder that exists already is not ours: mkdir fails on it.
    if (!QDir().mkdir(folder, ownerOnlyFolder)) return std::nullopt;
    ComparisonFiles files{folder, QDir(folder).filePath(QStringLiteral("HEAD-") + fileName), workingFile};
    if (!writeNewPrivateFile(files.before, committed)) return std::nullopt;
    if (!QFileInfo::exists(workingFile)) {
        files.after = QDir(folder).filePath(QStringLiteral("DELETED-") + fileName);
        if (!writeNewPrivateFile(files.after, {})) return std::nullopt;
    }
    return files;
}

// The path item of a kelvogit: link, decoded once and with a leading "~" read as the home folder, when it
// names an absolute path.
std::optional<QString> incomingFolderPath(const QUrl& url) {
    if (url.scheme().compare(QStringLiteral("kelvogit"), Qt::CaseInsensitive) != 0) return std::nullopt;
    // The host is not examined: "kelvogit://open?path=" and any other form are alike.
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name != u"path") continue;
        const QString path = expandedLocalPath(value);
        if (path.isEmpty() || !QDir::isAbsolutePath(path)) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

}  // namespace

void WorkspaceStore::openFileInPreferredEditor(const QString& relativePath) {
    const auto repository = activeRepository();
    if (!repository) return;
    const QString path = QDir(expandedLocalPath(repository->localPath)).filePath(relativePath);
    if (!QFileInfo::exists(path)) {
        showToast(QStringLiteral("File does not exist on disk."), failureSymbol, /*isError*/ true);
        return;
    }
    ExternalDevToolsService::openFile(path, PreferredApplications::editor(applicationLauncher().searchPaths()),
                                      applicationLauncher());
}

void WorkspaceStore::openActiveRepoInPreferredEditor() {
    const auto repository = activeRepository();
    if (!repository) return;
    ExternalDevToolsService::openDirectory(expandedLocalPath(repository->localPath),
                                           PreferredApplications::editor(applicationLauncher().searchPaths()),
                                           applicationLauncher());
}

void WorkspaceStore::openFileInExternalDiffTool(const FileChange& file) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    const QString workingFile = QDir(expandedLocalPath(repository->localPath)).filePath(file.path);
    const QString tool = PreferredApplications::diffTool();
    struct Outcome {
        std::optional<ComparisonFiles> files;
        bool launched = false;
    };
    // The files are written and the tool started off the main thread; the tool is never waited for.
    runInBackground(m_gitPool,
                    [actor, file, workingFile, tool, searchPaths = applicationLauncher().searchPaths()] {
                        Outcome outcome;
                        outcome.files = writeComparisonFiles(
                            file.fileName(), actor->loadFileData(QStringLiteral("HEAD"), file.path).value_or(QByteArray()),
                            workingFile);
                        if (outcome.files)
                            outcome.launched = ExternalDevToolsService::launchExternalDiff(
                                outcome.files->before, outcome.files->after, tool, searchPaths);
                        return outcome;
                    })
        .then(this, [this, tool](const Outcome& outcome) {
            if (!outcome.files) {
                showToast(QStringLiteral("Could not write the committed version for the diff tool."), failureSymbol,
                          /*isError*/ true);
                return;
            }
            m_externalDiffFolders.append(outcome.files->folder);
            if (!outcome.launched) {
                showToast(QStringLiteral("External diff tool \u201C%1\u201D CLI not found. Configure in Settings \u2192 General.")
                              .arg(tool),
                          failureSymbol, /*isError*/ true);
            }
        });
}

void WorkspaceStore::removeExternalDiffFolders() {
    for (const QString& folder : std::exchange(m_externalDiffFolders, {})) QDir(folder).removeRecursively();
}

void WorkspaceStore::setFolderAdditionConfirmer(std::shared_ptr<FolderAdditionConfirmer> confirmer) {
    m_folderAdditionConfirmer = std::move(confirmer);
}

void WorkspaceStore::handleIncomingURL(const QUrl& url) {
    const auto path = incomingFolderPath(url);
    if (!path) return;
    const QFileInfo target(*path);
    if (!target.exists()) return;
    const QString canonicalPath = target.canonicalFilePath();
    const bool isInLibrary = std::any_of(m_repositories.cbegin(), m_repositories.cend(), [&](const RepositoryItem& item) {
        return linkResolvedPath(expandedLocalPath(item.localPath)) == canonicalPath;
    });
    // Another program named the folder: it joins the library only once the person agreed to that folder.
    if (!isInLibrary && !(m_folderAdditionConfirmer && m_folderAdditionConfirmer->confirmAddingFolder(canonicalPath)))
        return;
    addRealLocalRepository(canonicalPath, std::nullopt);
}
