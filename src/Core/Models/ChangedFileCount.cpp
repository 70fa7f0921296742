#include "Core/Models/ChangedFileCount.h"

#include <QMutex>
#include <QSet>
#include <QStringView>

#include <algorithm>

namespace {

int distinctPaths(const QList<FileChange>& files) {
    QSet<QStringView> paths;
    paths.reserve(files.size());
    for (const FileChange& change : files) paths.insert(change.path);
    return int(paths.size());
}

bool isUntracked(const FileChange& change) { return change.status == FileStatus::untracked; }

// The index of the first record from `from` on that lies in the same part (tracked or untracked) as
// `untracked` says and whose path differs from `path`; the list's size when there is none.
qsizetype nextPath(const QList<FileChange>& files, qsizetype from, bool untracked, QStringView path = {}) {
    while (from < files.size() && (isUntracked(files[from]) != untracked || (!path.isNull() && files[from].path == path)))
        ++from;
    return from;
}

// Each path once, counted in order without hashing where the list allows. Git's status lists each path
// once, the tracked paths in order and then the untracked ones in order; a path is in both only when its
// removal from the index is staged and the file is still there. In such a list a path's records follow one
// another within each part, and the paths the parts share are found by walking both together. Any other
// list is counted by hashing its paths.
int changedFiles(const QList<FileChange>& files) {
    int count = 0;
    const QString* previous[2] = {nullptr, nullptr};
    for (const FileChange& change : files) {
        const QString*& last = previous[isUntracked(change) ? 1 : 0];
        if (last && change.path < *last) return distinctPaths(files);
        if (!last || change.path != *last) ++count;
        last = &change.path;
    }
    qsizetype tracked = nextPath(files, 0, false);
    qsizetype untracked = nextPath(files, 0, true);
    while (tracked < files.size() && untracked < files.size()) {
        const QString& trackedPath = files[tracked].path;
        const QString& untrackedPath = files[untracked].path;
        const int order = trackedPath.compare(untrackedPath);
        if (order == 0) --count;
        if (order <= 0) tracked = nextPath(files, tracked, false, trackedPath);
        if (order >= 0) untracked = nextPath(files, untracked, true, untrackedPath);
    }
    return count;
}

WorkingCopyCounts counted(const QList<FileChange>& files) {
    WorkingCopyCounts counts{.changedFiles = changedFiles(files)};
    for (const FileChange& change : files) {
        counts.stagedRecords += change.isStaged ? 1 : 0;
        counts.conflictedRecords += change.status == FileStatus::conflicted ? 1 : 0;
    }
    return counts;
}

// A shorter list is counted at each call.
constexpr qsizetype keptFromRecords = 2048;
constexpr qsizetype keptLists = 8;

// Each long list counted, with its counts. The copy keeps the list's records alive, so no other list can
// take their place in memory and be taken for it.
struct KeptCounts {
    QList<FileChange> files;
    WorkingCopyCounts counts;
};

}  // namespace

WorkingCopyCounts workingCopyCounts(const QList<FileChange>& workingCopyFiles) {
    if (workingCopyFiles.size() < keptFromRecords) return counted(workingCopyFiles);
    static QMutex mutex;
    static QList<KeptCounts> kept;
    const QMutexLocker lock(&mutex);
    // A list that only this holds is gone from everywhere else.
    kept.removeIf([](const KeptCounts& entry) { return entry.files.isDetached(); });
    const auto found = std::find_if(kept.cbegin(), kept.cend(), [&](const KeptCounts& entry) {
        return entry.files.isSharedWith(workingCopyFiles) && entry.files.size() == workingCopyFiles.size();
    });
    if (found != kept.cend()) return found->counts;
    const WorkingCopyCounts counts = counted(workingCopyFiles);
    kept.append({workingCopyFiles, counts});
    if (kept.size() > keptLists) kept.removeFirst();
    return counts;
}
