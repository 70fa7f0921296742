/*
 * Walks a folder tree depth first and collects the git repositories in it. scan cleans the root
 * path and limits the depth, Walk::visit recurses through the directories, and Walk::record turns
 * a folder with a ".git" entry into a DiscoveredRepository, asking readHeadBranch for its branch.
 * Paths stay raw bytes during the walk and become QString when a hit is recorded. The hits are
 * taken out after the walk and sorted by relative path.
 */
#include "Core/Library/LocalRepositoryScanner.h"

#include "Core/Library/LibraryNameOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

// Folders that hold dependencies, build products or a person's media and settings, never projects of their
// own; compared exactly, letter case included.
const QSet<QByteArray>& skippedDirectoryNames() {
    static const QSet<QByteArray> names{"node_modules", "DerivedData", "Pods",     "Carthage", "vendor", "build",
                                        "dist",         "target",      "__pycache__", "venv", ".venv",  "Library",
                                        "Applications", "Movies",      "Music",    "Pictures", "Trash"};
    return names;
}

// Folders that are single documents or application bundles, by their extension in lower case.
const QSet<QByteArray>& skippedPackageExtensions() {
    static const QSet<QByteArray> extensions{"app", "xcodeproj", "xcworkspace", "framework", "bundle",    "pkg",
                                             "dmg", "kext",      "plugin",      "playground", "xcassets"};
    return extensions;
}

// Only the text after the last dot counts, in any letter case: "Demo.XcodeProj" is skipped, while
// "demo.app.old" and "demo." are not.
bool hasSkippedExtension(const QByteArray& name) {
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0 || dot == name.size() - 1) return false;
    return skippedPackageExtensions().contains(name.mid(dot + 1).toLower());
}

// Whether the child named `name` could be entered, judged from its name alone, before any stat.
bool nameMayBeEntered(const QByteArray& name) {
    // The leading-dot test also drops the "." and ".." entries that readdir returns; without it
    // the walk would climb into the parent folder. The scanned root is never tested here, so a
    // root named "build" is still searched.
    return !name.startsWith('.') && !skippedDirectoryNames().contains(name) && !hasSkippedExtension(name);
}

bool isRealDirectory(const QByteArray& path, unsigned char type) {
    if (type == DT_DIR) return true;
    // Some file systems report DT_UNKNOWN for their entries, and only those cost an extra lstat.
    // lstat does not follow links, so a link to a folder is refused there as well.
    if (type != DT_UNKNOWN) return false;  // a link, a file, a device
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool entryExists(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0;  // follows links, as git does for ".git"
}

// HEAD and ".git" files are a line or two; a larger one is not what we are looking for.
constexpr qint64 smallFileBound = 4096;

std::optional<QString> readSmallTextFile(const QString& path) {
    QFile file(path);
    // Checking for a regular file before opening matters, since opening a named pipe could block
    // the scan.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(smallFileBound);
    // An empty file may also give a null array, so the error state decides; an empty file yields
    // an empty text, not a failure.
    if (bytes.isNull() && file.error() != QFileDevice::NoError) return std::nullopt;
    return QString::fromUtf8(bytes);
}

// One walk keeps the paths already visited and the hits so far; use a new object for each scan,
// since a folder visited once is not reported again.
class Walk {
public:
    explicit Walk(int maxDepth) : m_maxDepth(maxDepth) {}

    // `components` holds the folder names from the root down to `folder` and is empty for the root
    // itself.
    void visit(const QByteArray& folder, int depth, const QList<QByteArray>& components) {
        if (m_visited.contains(folder)) return;
        m_visited.insert(folder);

        const QByteArray marker = folder + "/.git";
        // Tested before the depth limit, so a repository exactly at the limit is found although
        // its folder would not be opened. With a limit of 1, the root's direct children are
        // checked for ".git" but never listed.
        if (entryExists(marker)) {
            record(folder, depth, components, marker);
            return;
        }
        if (depth >= m_maxDepth) return;

        const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.constData()), ::closedir);
        // A folder that cannot be opened is passed over, and the walk goes on with its siblings.
        if (!directory) return;
        QList<std::pair<QByteArray, unsigned char>> children;
        while (const dirent* entry = ::readdir(directory.get())) {
            // readdir may reuse its entry on the next call, so name and type are copied before any
            // recursion.
            const QByteArray name(entry->d_name);
            if (nameMayBeEntered(name)) children.append({name, entry->d_type});
        }
        for (const auto& [name, type] : children) {
            const QByteArray child = folder == "/" ? '/' + name : folder + '/' + name;
            if (!isRealDirectory(child, type)) continue;
            // The child gets its own copy of the list, so siblings never see each other's names.
            visit(child, depth + 1, QList<QByteArray>(components) << name);
        }
    }

    // Moves the list out, so call it once, after the walk has finished.
    QList<DiscoveredRepository> takeHits() { return std::move(m_hits); }

private:
    void record(const QByteArray& folder, int depth, const QList<QByteArray>& components, const QByteArray& marker) {
        QStringList names;
        names.reserve(components.size());
        for (const QByteArray& component : components) names.append(QFile::decodeName(component));
        const QString path = QFile::decodeName(folder);
        // With the root "/src", the folder "/src/team/app" gives "team/app" with parent subfolder
        // "team"; "/src/app" gives "app" and no parent subfolder.
        const QString relativePath = names.isEmpty() ? QFileInfo(path).fileName() : names.join(u'/');
        std::optional<QString> parentSubfolder;
        if (names.size() >= 2) parentSubfolder = names.first();
        m_hits.append(DiscoveredRepository::make(path, relativePath, parentSubfolder, depth,
                                                 LocalRepositoryScanner::readHeadBranch(QFile::decodeName(marker))));
    }

    int m_maxDepth;
    QSet<QByteArray> m_visited;
    QList<DiscoveredRepository> m_hits;
};

}  // namespace

DiscoveredRepository DiscoveredRepository::make(const QString& folderPath, QString relativePath,
                                                std::optional<QString> parentSubfolder, int depth,
                                                QString branchName) {
    const QString standardised = QDir::cleanPath(folderPath);
    // The name comes from the path as given, which must not end in a slash: QFileInfo finds no
    // file name in "/src/app/".
    return DiscoveredRepository{.id = standardised,
                                .name = QFileInfo(folderPath).fileName(),
                                .url = QUrl::fromLocalFile(standardised),
                                .relativePath = std::move(relativePath),
                                .parentSubfolder = std::move(parentSubfolder),
                                .depth = depth,
                                .branchName = std::move(branchName)};
}

size_t qHash(const DiscoveredRepository& repository, size_t seed) {
    return qHashMulti(seed, repository.id, repository.name, repository.url, repository.relativePath,
                      repository.parentSubfolder.value_or(QString()), repository.depth, repository.branchName);
}

QList<DiscoveredRepository> LocalRepositoryScanner::scan(const QString& rootPath, int maxDepth) {
    // A relative root is taken from the current directory, so the recorded ids are absolute paths.
    const QString root = QDir::cleanPath(QDir(rootPath).absolutePath());
    // A depth of 10 becomes 6, and -1 becomes 0, which checks the root alone.
    Walk walk(std::clamp(maxDepth, 0, maxScanDepth));
    walk.visit(QFile::encodeName(root), 0, {});
    QList<DiscoveredRepository> hits = walk.takeHits();
    const LibraryNameOrder order;
    std::stable_sort(hits.begin(), hits.end(), [&](const DiscoveredRepository& a, const DiscoveredRepository& b) {
        return order.before(a.relativePath, b.relativePath);
    });
    return hits;
}

QString LocalRepositoryScanner::readHeadBranch(const QString& gitMarkerPath) {
    const QString fallback = QStringLiteral("HEAD");
    const QFileInfo marker(gitMarkerPath);
    if (!marker.exists()) return fallback;

    QString headPath;
    if (marker.isDir()) {
        headPath = gitMarkerPath + QStringLiteral("/HEAD");
    } else {
        // A worktree's or a submodule's ".git" file names the real git directory.
        const auto pointer = readSmallTextFile(gitMarkerPath);
        if (!pointer || !pointer->startsWith(u"gitdir:")) return fallback;
        const QString gitDirectory = pointer->mid(7).trimmed();
        // A relative pointer counts from the folder holding the ".git" file: "../.git/modules/lib"
        // in "/src/app/lib" leads to "/src/app/.git/modules/lib/HEAD".
        const QString resolved = QDir::isAbsolutePath(gitDirectory)
                                     ? gitDirectory
                                     : marker.absoluteDir().filePath(gitDirectory);
        headPath = QDir::cleanPath(resolved) + QStringLiteral("/HEAD");
    }

    const auto head = readSmallTextFile(headPath);
    if (!head) return fallback;
    const QString text = head->trimmed();
    const QLatin1String branchReference("ref: refs/heads/");
    // Slashes inside the branch name survive: "ref: refs/heads/feature/login" gives
    // "feature/login".
    if (text.startsWith(branchReference)) return text.mid(branchReference.size());
    if (text.size() < 7) return fallback;
    // A detached HEAD holds the commit id itself, so "3f2a9c1d04..." is shown as "3f2a9c1".
    return text.left(7);
}
