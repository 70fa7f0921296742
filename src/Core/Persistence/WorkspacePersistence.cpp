#include "Core/Persistence/WorkspacePersistence.h"

#include "Core/Platform/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace WorkspacePersistence {

namespace {

const QLatin1String fileName("workspace.json");

QString storagePath() {
    return QDir(DataFolder::kelvoDirectory()).filePath(fileName);
}

// Reads through a symbolic link: a link the user set up to keep the file elsewhere still loads.
LoadResult readWorkspaceFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) return {.workspace = std::nullopt, .foundUnreadableFile = true};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {.workspace = std::nullopt, .foundUnreadableFile = true};
    std::optional<PersistedWorkspace> workspace = decodeWorkspaceDocument(bytes);
    const bool unreadable = !workspace.has_value();
    return {.workspace = std::move(workspace), .foundUnreadableFile = unreadable};
}

// Renames a file at `path` that cannot be read or decoded to "<path>.unreadable-<UTC time>", so the save
// that follows never replaces it unseen. Returns false when such a file is there and could not be moved:
// the save must then give up. A symbolic link is left alone (the save replaces the link, not its target),
// and so is a folder (the save fails on it).
bool setAsideIfUnreadable(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) return true;
    if (!readWorkspaceFile(path).foundUnreadableFile) return true;
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // QFile::rename never overwrites, so an earlier set-aside file of the same second is kept too.
    return QFile::rename(path, path + QLatin1String(".unreadable-") + stamp);
}

// Writes a temporary file beside `path` and renames it over `path`. rename(2) replaces the directory
// entry itself, so a symbolic link at `path` is replaced rather than written through (QSaveFile would
// follow it), and a reader sees either the old file or the new one whole.
bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QTemporaryFile temporary(path + QLatin1String(".XXXXXX"));
    if (!temporary.open()) return false;
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return false;
    temporary.close();
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace

LoadResult load() {
    return readWorkspaceFile(storagePath());
}

void save(const PersistedWorkspace& workspace) {
    const QString folder = DataFolder::kelvoDirectory();
    // Fails when a plain file stands where the folder should be; nothing is written then.
    if (!QDir().mkpath(folder)) return;
    const QByteArray bytes = encodeWorkspaceDocument(workspace);
    const QString path = QDir(folder).filePath(fileName);
    if (!setAsideIfUnreadable(path)) return;
    writeAtomically(path, bytes);
}

}  // namespace WorkspacePersistence
