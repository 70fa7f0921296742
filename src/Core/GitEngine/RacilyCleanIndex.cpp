#include "Core/GitEngine/RacilyCleanIndex.h"

#include "Core/GitEngine/GitCLIError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <optional>

namespace RacilyCleanIndex {

namespace {

// The folders whose index needs no refresh this session: found or made fresh, or dated where no write
// can help.
QMutex settledLock;
QSet<QString> settledFolders;

bool isSettled(const QString& folder) {
    const QMutexLocker locker(&settledLock);
    return settledFolders.contains(folder);
}

void settle(const QString& folder) {
    const QMutexLocker locker(&settledLock);
    settledFolders.insert(folder);
}

// The newest modification second among the entries `git ls-files --debug` lists; none for an empty
// index. Any other line is passed over.
std::optional<qint64> newestEntryModification(QStringView listing) {
    static const QString field = QStringLiteral("  mtime: ");
    std::optional<qint64> newest;
    for (qsizetype start = 0; start < listing.size();) {
        qsizetype end = listing.indexOf(u'\n', start);
        if (end < 0) end = listing.size();
        const QStringView line = listing.sliced(start, end - start);
        start = end + 1;
        if (!line.startsWith(field)) continue;
        const QStringView value = line.sliced(field.size());
        bool ok = false;
        const qint64 seconds = value.first(std::max<qsizetype>(0, value.indexOf(u':'))).toLongLong(&ok);
        if (ok && (!newest || seconds > *newest)) newest = seconds;
    }
    return newest;
}

}  // namespace

void refreshOnce(const GitCLIExecutor& cli, const QString& folder, const QString& gitDirectory) {
    if (isSettled(folder)) return;
    const QDir directory(gitDirectory);
    const QFileInfo index(directory.filePath(QStringLiteral("index")));
    // Another git of the user's is writing the index: it is left alone, and looked at again next time.
    if (!index.isFile() || QFileInfo::exists(directory.filePath(QStringLiteral("index.lock")))) return;
    GitRunOptions read;
    read.isBackgroundRead = true;
    read.allowNonZeroExit = true;
    std::optional<qint64> newest;
    try {
        newest = newestEntryModification(cli.run({"ls-files", "--debug"}, folder, read).stdout);
    } catch (const GitCLIError&) {
        return;
    }
    // Git's own rule, to the second: an entry changed in the second the index was written, or later, may
    // have changed after it was hashed, so its stat data proves nothing.
    if (!newest || *newest < index.lastModified().toSecsSinceEpoch()) {
        settle(folder);
        return;
    }
    // Written in the very second its files were (a clone just made), the index would stay racily clean,
    // with those entries' sizes cleared: that waits for a later call.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (*newest == now) return;
    if (*newest > now) {  // an entry dated in the future: no write can make it fresh
        settle(folder);
        return;
    }
    // A short write: git takes index.lock without waiting and gives way (fails) when another git took it
    // meanwhile, so a command of the user's is never kept waiting. Git writes a racily clean index only
    // when something else changed, so the write is asked for. Quiet, and a refusal is no error: the reads
    // only stay slower until the next call tries again.
    GitRunOptions write;
    write.allowNonZeroExit = true;
    try {
        if (cli.run({"update-index", "-q", "--refresh", "--force-write-index"}, folder, write).exitCode == 0)
            settle(folder);
    } catch (const GitCLIError&) {
    }
}

}  // namespace RacilyCleanIndex
