/*
 * Builds a large git repository in the temp folder from two generated fast-import streams and
 * reuses it in later runs. ensure() reaches ensureRepository(), which imports the library, then
 * the project's history, adds the library as a submodule and leaves uncommitted work in the tree.
 * The stream functions only put bytes together; importStream() and git() turn them into
 * repositories, and a failed step ends the chain with false. A marker file written last tells a
 * finished repository from a half-made one. Call ensure() before using path(), which creates
 * nothing.
 */
#include "RealShapedRepository.h"
#include "BenchGit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int commitCount = 85000;
constexpr int trackedFileCount = 4000;
constexpr int folderCount = 200;
constexpr int tagCount = 900;
constexpr int mainCommitsPerTag = 50;
const QString repositoryPath = QDir::tempPath() + "/kelvo-real-shaped-bench-v3";
// Sits beside the repository, not inside it, so it does not show up among the untracked files. It
// must stay below repositoryPath, since constants of one source file are initialised in order of
// definition.
const QString submoduleSourcePath = repositoryPath + "-library";

// Runs git in `folder` with a fixed identity, standard input from `inputFile` when given; true when it
// exits with 0.
bool git(const QString& folder, const QStringList& arguments, const QString& inputFile = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!inputFile.isEmpty()) process.setStandardInputFile(inputFile);
    // git takes these -c settings only ahead of the subcommand, so they go first; a caller may
    // still begin its arguments with another -c.
    process.start("git", QStringList{"-c", "user.name=Bench", "-c", "user.email=bench@kelvo.test"} + arguments);
    // -1 waits without a limit, where Qt's default of 30 seconds could give up on a long import. A
    // git that cannot be started makes the wait itself return false.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Deals the files out over the folders in turn, twenty to each: index 1234 gives
// src/mod034/file1234.c.
QByteArray trackedFile(int index) {
    return "src/mod" + QByteArray::number(index % folderCount).rightJustified(3, '0') + "/file" +
           QByteArray::number(index) + ".c";
}

// The project's history as a fast-import stream: the same every time (fixed seed). An initial import of
// every file, then a main line taking one to three file changes per commit, up to a dozen topic branches
// open at once that are merged back, an annotated release tag every fifty commits on main, and origin's
// main a few commits behind.
QByteArray historyStream() {
    std::mt19937 random(20261217);
    // Each call takes a draw from the shared generator, so adding, dropping or reordering calls
    // changes the history that follows.
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    QByteArray stream;
    stream.reserve(48 << 20);
    qint64 time = 1400000000;
    int nextMark = 1;

    // Appends one commit and returns its mark, the number by which later commits and tags refer to
    // it. The sizes after "data" count bytes and must match exactly, or fast-import misreads what
    // comes next.
    const auto writeCommit = [&](const QByteArray& ref, const std::vector<int>& parents, const QByteArray& subject,
                                 const std::vector<int>& changedFiles) {
        const int mark = nextMark++;
        const int author = int(random() % 200);
        // The clock moves on by 60 to 3659 seconds inside this expression, so author and committer
        // share one date and dates rise with the marks.
        const QByteArray ident = "Developer " + QByteArray::number(author) + " <dev" + QByteArray::number(author) +
                                 "@example.org> " + QByteArray::number(time += 60 + random() % 3600) + " +0100\n";
        const QByteArray message = subject + "\n";
        stream += "commit " + ref + "\nmark :" + QByteArray::number(mark) + "\nauthor " + ident + "committer " +
                  ident + "data " + QByteArray::number(message.size()) + "\n" + message;
        // fast-import wants "from" ahead of "merge" and starts the commit's tree from that first
        // parent alone.
        for (size_t index = 0; index < parents.size(); ++index)
            stream += (index == 0 ? "from :" : "merge :") + QByteArray::number(parents[index]) + "\n";
        for (const int file : changedFiles) {
            // The mark makes the text differ from earlier revisions. A file drawn twice for one
            // commit just gets the same text twice.
            const QByteArray content = "// " + trackedFile(file) + "\nint revision = " + QByteArray::number(mark) + ";\n";
            stream += "M 100644 inline " + trackedFile(file) + "\ndata " + QByteArray::number(content.size()) + "\n" +
                      content + "\n";
        }
        return mark;
    };
    const auto someFiles = [&] {
        std::vector<int> files(1 + random() % 3);
        for (int& file : files) file = int(random() % trackedFileCount);
        return files;
    };

    std::vector<int> everyFile(trackedFileCount);
    for (int index = 0; index < trackedFileCount; ++index) everyFile[size_t(index)] = index;
    int mainTip = writeCommit("refs/heads/main", {}, "Initial import", everyFile);
    std::vector<int> recentMainTips{mainTip};
    struct Topic {
        int number;
        int tip;
    };
    std::vector<Topic> topics;
    int nextTopic = 1;
    int mainCommits = 0;
    int tags = 0;
    // Each pass writes exactly one commit, so the loop ends with marks 1 to 85000 used.
    while (nextMark <= commitCount) {
        if (topics.size() < 12 && chance(3)) {
            const int number = nextTopic++;
            const QByteArray ref = "refs/heads/topic/" + QByteArray::number(number);
            topics.push_back({number, writeCommit(ref, {mainTip}, "Start topic " + QByteArray::number(number), someFiles())});
            continue;
        }
        if (!topics.empty() && chance(4)) {
            const size_t index = random() % topics.size();
            // With no file changes the merge keeps main's tree and joins only the histories. The
            // topic's branch stays in the repository; only its entry in the list goes.
            mainTip = writeCommit("refs/heads/main", {mainTip, topics[index].tip},
                                  "Merge topic " + QByteArray::number(topics[index].number), {});
            topics.erase(topics.begin() + std::ptrdiff_t(index));
        } else if (topics.empty() || chance(45)) {
            // The subject is built before writeCommit() raises nextMark, so its number is the
            // commit's own mark.
            mainTip = writeCommit("refs/heads/main", {mainTip}, "Change " + QByteArray::number(nextMark), someFiles());
        } else {
            // The list cannot be empty here, since the condition above sends that case to main.
            Topic& topic = topics[random() % topics.size()];
            topic.tip = writeCommit("refs/heads/topic/" + QByteArray::number(topic.number), {topic.tip},
                                    "Work " + QByteArray::number(nextMark) + " on topic " +
                                        QByteArray::number(topic.number),
                                    someFiles());
            continue;
        }
        recentMainTips.push_back(mainTip);
        // Merges and direct changes count, the initial import does not. The 1250th such commit
        // gets tag 25, named v2.5.
        if (++mainCommits % mainCommitsPerTag == 0 && tags < tagCount) {
            ++tags;
            const QByteArray name = "v" + QByteArray::number(tags / 10) + "." + QByteArray::number(tags % 10);
            const QByteArray message = "Release " + name + "\n";
            stream += "tag " + name + "\nfrom :" + QByteArray::number(mainTip) + "\ntagger Release <release@example.org> " +
                      QByteArray::number(time) + " +0100\ndata " + QByteArray::number(message.size()) + "\n" + message;
        }
    }
    // The last entry is main's tip, so this one lies three main-line commits back; the list needs
    // at least four entries.
    const int originMain = recentMainTips[recentMainTips.size() - 4];
    stream += "reset refs/remotes/origin/main\nfrom :" + QByteArray::number(originMain) + "\n\n";
    return stream;
}

// The vendored library: thirty commits, an annotated tag a few commits back, so its description reads
// like a real one ("v1.0-5-g…").
QByteArray libraryStream() {
    QByteArray stream;
    for (int mark = 1; mark <= 30; ++mark) {
        const QByteArray ident = "Library <library@example.org> " + QByteArray::number(1500000000 + mark * 600) + " +0000\n";
        const QByteArray message = "Library change " + QByteArray::number(mark) + "\n";
        const QByteArray content = QByteArray::number(mark) + "\n";
        stream += "commit refs/heads/main\nmark :" + QByteArray::number(mark) + "\nauthor " + ident + "committer " + ident +
                  "data " + QByteArray::number(message.size()) + "\n" + message;
        if (mark > 1) stream += "from :" + QByteArray::number(mark - 1) + "\n";
        stream += "M 100644 inline lib" + QByteArray::number(mark) + ".c\ndata " + QByteArray::number(content.size()) +
                  "\n" + content + "\n";
    }
    stream += "tag v1.0\nfrom :25\ntagger Library <library@example.org> 1500020000 +0000\ndata 5\nv1.0\n";
    return stream;
}

// The stream goes through a file beside the folder, closed before git reads it and removed whether
// or not the import succeeds. fast-import leaves index and working tree alone, so callers follow
// it with a hard reset.
bool importStream(const QString& folder, const QByteArray& stream) {
    const QString streamFile = folder + "-stream";
    QFile file(streamFile);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(stream) == stream.size();
    file.close();
    const bool imported = written && git(folder, {"fast-import", "--quiet"}, streamFile);
    QFile::remove(streamFile);
    return imported;
}

// The parent folder must exist already. Empty content counts as success, which the marker relies
// on.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Makes the repository unless a complete one is there; returns false when git fails.
bool ensureRepository() {
    const QString marker = repositoryPath + "/.git/kelvo-bench-complete";
    if (QFile::exists(marker)) return true;
    QDir(repositoryPath).removeRecursively();
    QDir(submoduleSourcePath).removeRecursively();
    const QString root = QDir::tempPath();
    const bool library = git(root, {"init", "--quiet", "--initial-branch=main", submoduleSourcePath}) &&
                         importStream(submoduleSourcePath, libraryStream()) &&
                         git(submoduleSourcePath, {"reset", "--quiet", "--hard", "main"});
    // The library must be complete first because the submodule is cloned from it, and git by
    // default refuses local paths for that, hence protocol.file.allow. The remote's address is
    // only configured, not contacted.
    const bool project =
        library && git(root, {"init", "--quiet", "--initial-branch=main", repositoryPath}) &&
        importStream(repositoryPath, historyStream()) && git(repositoryPath, {"reset", "--quiet", "--hard", "main"}) &&
        git(repositoryPath, {"remote", "add", "origin", "https://example.org/project.git"}) &&
        git(repositoryPath, {"config", "branch.main.remote", "origin"}) &&
        git(repositoryPath, {"config", "branch.main.merge", "refs/heads/main"}) &&
        git(repositoryPath, {"-c", "protocol.file.allow=always", "submodule", "add", "--quiet", submoduleSourcePath,
                             "vendor/lib"}) &&
        git(repositoryPath, {"commit", "--quiet", "-m", "Vendor the library"}) &&
        // As a clone leaves them: refs packed, and the commit-graph file a later gc writes.
        git(repositoryPath, {"pack-refs", "--all"}) && git(repositoryPath, {"commit-graph", "write", "--reachable"});
    if (!project) return false;
    // Work in progress: one edited file and a folder of notes nobody has added yet.
    if (!writeFile(repositoryPath + "/" + trackedFile(1), "// edited\n")) return false;
    QDir(repositoryPath).mkpath("notes");
    for (int index = 0; index < 20; ++index)
        if (!writeFile(repositoryPath + "/notes/note" + QString::number(index) + ".md", "draft\n")) return false;
    // Written last, so an interrupted or failed build lacks it and the next run starts over.
    return writeFile(marker, {});
}

}  // namespace

namespace RealShapedRepository {

bool ensure() {
    ignoreOutsideGitSettings();
    // Runs once per process: a failure is remembered too and not tried again until the next run.
    static const bool ready = ensureRepository();
    return ready;
}

QString path() { return repositoryPath; }

}  // namespace RealShapedRepository
