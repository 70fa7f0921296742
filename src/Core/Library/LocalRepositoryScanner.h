#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One repository found below a scanned folder.
struct DiscoveredRepository {
    QString id{};                              // the folder's standardised path; unique within one scan
    QString name{};                            // the folder's own name
    QUrl url{};                                // the folder as a file URL, standardised
    QString relativePath{};                    // folder names below the root joined with "/"; the root's name for the root
    std::optional<QString> parentSubfolder{};  // the first folder below the root, for hits two or more levels down
    int depth = 0;                           // 0 for the root itself, 1 for its direct children
    QString branchName{};                      // from HEAD: the branch, a detached HEAD's short id, or "HEAD"

    // Derives id, name and url from the folder path as found.
    static DiscoveredRepository make(const QString& folderPath, QString relativePath,
                                     std::optional<QString> parentSubfolder, int depth, QString branchName);

    bool operator==(const DiscoveredRepository&) const = default;
};
size_t qHash(const DiscoveredRepository& repository, size_t seed = 0);

// Finds the git repositories inside a folder tree by reading directories only: no git runs. A folder with a
// ".git" entry (a directory or a file) is a repository and is not entered. Hidden folders, symbolic links,
// bundle-like folders and the usual dependency, build and media folders are never entered, and the walk
// goes at most `maxScanDepth` levels down. Blocking and thread-safe: the caller picks the thread.
namespace LocalRepositoryScanner {

constexpr int maxScanDepth = 6;

// The hits below `rootPath` (itself included, at depth 0), at most `maxDepth` levels down (clamped to
// 0 … maxScanDepth), ordered by relative path in the library's name order; a root that cannot be read
// gives no hits.
QList<DiscoveredRepository> scan(const QString& rootPath, int maxDepth);

// The branch named by the HEAD of the repository whose ".git" entry is at `gitMarkerPath` (a directory,
// or a file pointing elsewhere with "gitdir:"); the first 7 characters of a detached HEAD; "HEAD" when it
// cannot be read.
QString readHeadBranch(const QString& gitMarkerPath);

}  // namespace LocalRepositoryScanner
