#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary git repository made with the real git executable, removed when the object dies.
// Identity and default branch ("main") come from the isolated test configuration (TestEnvironment),
// and are pinned in the repository's own config too. Every helper throws std::runtime_error with git's
// error text when git fails, so a broken fixture fails the test loudly.
class TempRepo {
public:
    struct GitRun {
        int exitCode = 0;
        QByteArray standardOutput;
        QByteArray standardError;
    };

    enum class Kind { workingTree, bare, empty };

    // workingTree: `git init`; bare: `git init --bare`; empty: only the folder, no repository.
    explicit TempRepo(Kind kind = Kind::workingTree);

    QString path() const;
    QString filePath(const QString& relativePath) const;

    // Runs git in the repository folder (or in `workingFolder`), never through a shell.
    GitRun runGit(const QStringList& arguments, const QByteArray& standardInput = {}) const;
    // Runs git, throws on a non-zero exit, returns standard output with the trailing newline removed.
    QString git(const QStringList& arguments, const QByteArray& standardInput = {}) const;

    void writeFile(const QString& relativePath, const QByteArray& content) const;
    QByteArray readFile(const QString& relativePath) const;
    bool fileExists(const QString& relativePath) const;
    void removeFile(const QString& relativePath) const;

    void stage(const QStringList& paths) const;
    void stageAll() const;
    // Commits what is staged; returns the new commit's full id.
    QString commit(const QString& message) const;
    QString commitAllowEmpty(const QString& message) const;
    // Writes, stages and commits one file; returns the new commit's full id.
    QString commitFile(const QString& relativePath, const QByteArray& content, const QString& message) const;

    void createBranch(const QString& name, const QString& startPoint = {}) const;
    void checkout(const QString& name) const;
    void tag(const QString& name, const QString& annotation = {}) const;
    void stash(const QString& message = {}) const;
    void addRemote(const QString& name, const QString& url) const;

    QString head() const;                 // full id of HEAD
    QString currentBranch() const;        // empty when detached
    QString showIndexFile(const QString& relativePath) const;  // `git show :path`
    QString statusPorcelain() const;      // `git status --porcelain=v1`
    QStringList logSubjects(const QString& revision = "HEAD") const;
    QStringList branches() const;
    QStringList tags() const;
    QStringList stashList() const;

private:
    QTemporaryDir m_folder;
};
