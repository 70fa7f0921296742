/*
 * Builds small folder trees in a temporary directory and checks which repositories the scanner
 * reports, in what order and with what details. ScanTree writes just the markers that the scanner
 * looks for, and relativePaths() reduces hits to their paths so that content and order are
 * compared together. The branch reader is also tested by itself, on ".git" folders and on ".git"
 * files that point elsewhere. A tree must outlive the scans made on it, because its directory is
 * deleted along with it.
 */
#include <gtest/gtest.h>

#include "Core/Library/LocalRepositoryScanner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A folder tree made of plain folders, ".git" folders with a HEAD file, and ".git" files; no git runs.
class ScanTree {
public:
    QString root() const { return m_root.path(); }
    QString path(const QString& relative) const { return m_root.filePath(relative); }

    void folder(const QString& relative) const { QDir().mkpath(path(relative)); }
    // The ".git" folder is made before HEAD is written. The default content puts the repository on
    // "main", for tests where the branch does not matter.
    void repository(const QString& relative, const QByteArray& head = "ref: refs/heads/main\n") const {
        folder(relative + "/.git");
        write(relative + "/.git/HEAD", head);
    }
    // Missing parent folders are created first, so a ".git" file can be written into a new folder.
    // ASSERT_TRUE requires a void function, and a failed open leaves this helper but not the
    // calling test.
    void write(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    // Removes the whole tree from disk when the ScanTree is destroyed.
    QTemporaryDir m_root;
};

QStringList relativePaths(const QList<DiscoveredRepository>& hits) {
    QStringList paths;
    for (const DiscoveredRepository& hit : hits) paths.append(hit.relativePath);
    return paths;
}

TEST(LocalRepositoryScanner, FindsRepositoriesWithinTheDepthAndSkipsWhatIsNeverAProject) {
    ScanTree tree;
    tree.repository("alpha");
    tree.repository("work/api/server");
    tree.repository("work/api/server/nested");  // inside a repository: never reported
    tree.repository("Build/kept");              // only "build" is skipped, letter case counts
    tree.repository("build/skipped");
    tree.repository("vendor/skipped");
    tree.repository("node_modules/skipped");
    tree.repository("Tools.APP/skipped");       // the extension test ignores case
    tree.repository(".hidden/skipped");
    tree.repository("a/b/c/d/e/f/g/tooDeep");   // 8 levels down
    tree.repository("a/b/c/d/e/six");           // 6 levels down
    tree.folder("outside");
    tree.repository("outside/linked");
    // The repository is expected as "outside/linked" but not as "link/linked", which shows that
    // symbolic links are not followed and that nothing is reported twice.
    ASSERT_TRUE(QFile::link(tree.path("outside"), tree.path("link")));

    struct Case {
        int requestedDepth;
        QStringList expected;
    };
    const QStringList shallow{"alpha"};
    // Sorted without regard to case: "alpha" precedes "Build/kept", which a plain character
    // comparison would reverse.
    const QStringList deep{"a/b/c/d/e/six", "alpha", "Build/kept", "outside/linked", "work/api/server"};
    // Depths of 0 and below find nothing, because the root itself is no repository. Depth 1
    // reaches "alpha" and depth 2 adds the two-part paths. A request for 10 gives the same as 6,
    // so the depth is capped: without a cap the repository 8 levels down would appear.
    for (const Case& c : {Case{-3, {}}, Case{0, {}}, Case{1, shallow}, Case{2, QStringList{"alpha", "Build/kept", "outside/linked"}},
                          Case{6, deep}, Case{10, deep}}) {
        EXPECT_EQ(relativePaths(LocalRepositoryScanner::scan(tree.root(), c.requestedDepth)), c.expected)
            << "depth " << c.requestedDepth;
    }

    const QList<DiscoveredRepository> hits = LocalRepositoryScanner::scan(tree.root(), 3);
    const auto server = std::find_if(hits.cbegin(), hits.cend(),
                                     [](const DiscoveredRepository& hit) { return hit.name == "server"; });
    // Checked before the iterator is dereferenced, as the end iterator points at no hit.
    ASSERT_NE(server, hits.cend());
    EXPECT_EQ(server->relativePath, "work/api/server");
    // The parent subfolder is the first part of the relative path, "work", not the direct parent
    // "api".
    EXPECT_EQ(server->parentSubfolder, "work");
    EXPECT_EQ(server->depth, 3);
    EXPECT_EQ(server->id, QDir::cleanPath(tree.path("work/api/server")));
    EXPECT_EQ(server->url, QUrl::fromLocalFile(server->id));
    EXPECT_FALSE(hits.first().parentSubfolder) << "a direct child of the root has no parent subfolder";
}

// A root that is itself a repository is reported at depth 0 under its own folder name, and the
// search stops there, so "inner" is missing. A root that does not exist gives an empty list.
TEST(LocalRepositoryScanner, ARootThatIsARepositoryOrMissingGivesOneHitOrNone) {
    ScanTree tree;
    tree.repository("project");
    tree.repository("project/inner");
    const auto hits = LocalRepositoryScanner::scan(tree.path("project"), 3);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].depth, 0);
    EXPECT_EQ(hits[0].relativePath, "project");
    EXPECT_FALSE(hits[0].parentSubfolder);

    EXPECT_TRUE(LocalRepositoryScanner::scan(tree.path("missing"), 3).isEmpty());
}

TEST(LocalRepositoryScanner, ReadsTheBranchFromEveryFormOfHead) {
    ScanTree tree;
    tree.repository("branch", "ref: refs/heads/feature/login\n");
    tree.repository("detached", "0123456789abcdef0123456789abcdef01234567\n");
    tree.repository("short", "abc\n");
    tree.folder("noHead/.git");
    tree.repository("gitdirs/real", "ref: refs/heads/linked\n");
    // The relative pointer is resolved from the folder that holds the ".git" file: from
    // "relative", the path "../gitdirs/real/.git" leads to the real one.
    tree.write("relative/.git", "gitdir: ../gitdirs/real/.git\n");
    tree.write("absolute/.git", "gitdir: " + tree.path("gitdirs/real/.git").toUtf8() + "\n");
    tree.write("notPointer/.git", "something else\n");

    struct Case {
        const char* folder;
        const char* branch;
    };
    // A branch keeps its slashes, and a full hash is cut to its first seven characters. "abc" is
    // neither a reference nor a full hash, so it gives "HEAD", as do a missing HEAD file and a
    // ".git" file without a "gitdir:" line.
    for (const Case& c : {Case{"branch", "feature/login"}, Case{"detached", "0123456"}, Case{"short", "HEAD"},
                          Case{"noHead", "HEAD"}, Case{"relative", "linked"}, Case{"absolute", "linked"},
                          Case{"notPointer", "HEAD"}}) {
        EXPECT_EQ(LocalRepositoryScanner::readHeadBranch(tree.path(QString(c.folder) + "/.git")), c.branch) << c.folder;
    }
    const auto hits = LocalRepositoryScanner::scan(tree.root(), 1);
    EXPECT_TRUE(relativePaths(hits).contains("relative")) << "a .git file marks a repository";
}

// Needs a file system that tells "A" from "a"; elsewhere both names would be one folder and the
// count would be 2.
TEST(LocalRepositoryScanner, HitsDifferingOnlyInCaseKeepTheOrderTheyWereFoundIn) {
    ScanTree tree;
    tree.repository("b");
    tree.repository("A");
    tree.repository("a");
    const QStringList paths = relativePaths(LocalRepositoryScanner::scan(tree.root(), 1));
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(paths.last(), "b");
    // The order between "A" and "a" depends on the directory listing, so the test requires just
    // that both come before "b".
    EXPECT_TRUE(paths.mid(0, 2).contains("A") && paths.mid(0, 2).contains("a"));
}

}  // namespace
