/*
 * Builds and inspects real git repositories for tests by running the git executable in a temporary
 * folder. The git helpers go through git(), which turns a non-zero exit into an exception; it
 * relies on runGit(), which hands back the exit code and both outputs for callers that expect a
 * failure. The file helpers touch the same folder without git, so what they write reaches a commit
 * only once it is staged.
 */
#include "support/TempRepo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

QStringList nonEmptyLines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

} // namespace

// QTemporaryDir replaces the X's with random characters, so repositories of tests running side by
// side do not collide. If git fails here, the exception still destroys m_folder, which removes the
// folder.
TempRepo::TempRepo(Kind kind) : m_folder(QDir::tempPath() + "/kelvo-repo-XXXXXX") {
    if (!m_folder.isValid()) fail("cannot create a temporary repository folder");
    switch (kind) {
    case Kind::empty:
        return;
    case Kind::bare:
        git({"init", "--quiet", "--bare", "--initial-branch=main"});
        return;
    case Kind::workingTree:
        git({"init", "--quiet", "--initial-branch=main"});
        // The repository's own identity, written as git would write it, without two more git runs.
        writeFile(".git/config", readFile(".git/config") + "[user]\n\tname = Kelvo Tester\n\temail = tester@kelvo.test\n");
        return;
    }
}

QString TempRepo::path() const { return m_folder.path(); }

QString TempRepo::filePath(const QString& relativePath) const { return m_folder.filePath(relativePath); }

// Blocks until git ends. It throws only when git cannot start or runs past two minutes; the exit
// code is left to the caller.
TempRepo::GitRun TempRepo::runGit(const QStringList& arguments, const QByteArray& standardInput) const {
    QProcess process;
    process.setWorkingDirectory(path());
    process.start("git", arguments);
    if (!process.waitForStarted()) fail("cannot start git");
    if (!standardInput.isEmpty()) process.write(standardInput);
    // Gives git the end of its input; a command that reads standard input would otherwise wait
    // until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) fail("git did not finish: git " + arguments.join(' '));
    // An exit code means nothing after a crash, so a crash becomes -1, which git() treats as a
    // failure too.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QString TempRepo::git(const QStringList& arguments, const QByteArray& standardInput) const {
    const GitRun run = runGit(arguments, standardInput);
    if (run.exitCode != 0)
        fail("git " + arguments.join(' ') + " failed (" + QString::number(run.exitCode) +
             "): " + QString::fromUtf8(run.standardError));
    QString output = QString::fromUtf8(run.standardOutput);
    // Takes off one newline only, so output ending in two keeps its blank last line.
    if (output.endsWith('\n')) output.chop(1);
    return output;
}

void TempRepo::writeFile(const QString& relativePath, const QByteArray& content) const {
    const QString target = filePath(relativePath);
    // Makes the missing parent folders, so src/a/b.txt can be written into a fresh repository; if
    // that fails, opening the file fails below.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        fail("cannot write " + target);
}

QByteArray TempRepo::readFile(const QString& relativePath) const {
    QFile file(filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) fail("cannot read " + file.fileName());
    return file.readAll();
}

bool TempRepo::fileExists(const QString& relativePath) const {
    return QFileInfo::exists(filePath(relativePath));
}

void TempRepo::removeFile(const QString& relativePath) const {
    if (!QFile::remove(filePath(relativePath))) fail("cannot remove " + relativePath);
}

// The -- ends git's options, so a path that starts with a dash is still read as a path.
void TempRepo::stage(const QStringList& paths) const { git(QStringList{"add", "--"} + paths); }

void TempRepo::stageAll() const { git({"add", "-A"}); }

// Throws when nothing is staged, since git then exits non-zero; commitAllowEmpty covers that case.
QString TempRepo::commit(const QString& message) const {
    git({"commit", "--quiet", "-m", message});
    return head();
}

QString TempRepo::commitAllowEmpty(const QString& message) const {
    git({"commit", "--quiet", "--allow-empty", "-m", message});
    return head();
}

// Stages this one path, but the commit takes the whole index, so anything staged earlier goes in
// with it.
QString TempRepo::commitFile(const QString& relativePath, const QByteArray& content,
                             const QString& message) const {
    writeFile(relativePath, content);
    stage({relativePath});
    return commit(message);
}

// Without a start point the branch begins at HEAD. The current branch stays checked out.
void TempRepo::createBranch(const QString& name, const QString& startPoint) const {
    QStringList arguments{"branch", name};
    if (!startPoint.isEmpty()) arguments << startPoint;
    git(arguments);
}

// The trailing -- makes git read the name as a revision, not as a file whose changes it would
// discard.
void TempRepo::checkout(const QString& name) const { git({"checkout", "--quiet", name, "--"}); }

void TempRepo::tag(const QString& name, const QString& annotation) const {
    if (annotation.isEmpty())
        git({"tag", name});
    else
        git({"tag", "-a", name, "-m", annotation});
}

void TempRepo::stash(const QString& message) const {
    QStringList arguments{"stash", "push", "--quiet", "--include-untracked"};
    if (!message.isEmpty()) arguments << "-m" << message;
    git(arguments);
}

void TempRepo::addRemote(const QString& name, const QString& url) const { git({"remote", "add", name, url}); }

// Throws before the first commit, when HEAD does not resolve to one.
QString TempRepo::head() const { return git({"rev-parse", "HEAD"}); }

QString TempRepo::currentBranch() const { return git({"branch", "--show-current"}); }

// A path after a bare colon names the staged copy, so later edits in the working tree do not show.
QString TempRepo::showIndexFile(const QString& relativePath) const { return git({"show", ":" + relativePath}); }

QString TempRepo::statusPorcelain() const { return git({"status", "--porcelain=v1"}); }

// Newest commit first. A commit with an empty subject is dropped with the empty lines.
QStringList TempRepo::logSubjects(const QString& revision) const {
    return nonEmptyLines(git({"log", "--format=%s", revision, "--"}));
}

QStringList TempRepo::branches() const {
    return nonEmptyLines(git({"for-each-ref", "--format=%(refname:short)", "refs/heads"}));
}

QStringList TempRepo::tags() const {
    return nonEmptyLines(git({"for-each-ref", "--format=%(refname:short)", "refs/tags"}));
}

// Newest first, so the index in the list matches the number in stash@{n}.
QStringList TempRepo::stashList() const { return nonEmptyLines(git({"stash", "list", "--format=%gs"})); }
