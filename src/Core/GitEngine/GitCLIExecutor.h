#pragma once

#include "Core/GitEngine/GitCLIError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The outcome of one git run; both outputs are decoded as UTF-8, invalid bytes as U+FFFD, unless the run
// asked for standard output as bytes.
struct GitCLIResult {
    QString stdout{};  // empty when the run asked for bytes
    QString stderr{};
    qint32 exitCode = 0;
    QByteArray stdoutBytes{};  // standard output as git wrote it, for a run that asked for bytes; else empty
    bool isOutputCut = false;  // git wrote more than the run's bound and was stopped; the output ends there

    bool operator==(const GitCLIResult&) const = default;
};

// How one run is made, beyond its arguments and working folder.
struct GitRunOptions {
    // Bytes for git's standard input, handed over unchanged; without them git reads /dev/null.
    std::optional<QByteArray> standardInput = std::nullopt;
    // Hands a non-zero exit back as a normal result instead of throwing GitCLIError::nonZeroExit.
    bool allowNonZeroExit = false;
    // Standard output is kept as git wrote it, in `GitCLIResult::stdoutBytes`, and not decoded: for file
    // content and patches, which need not be UTF-8 and go back to git.
    bool readsOutputAsBytes = false;
    // At most this many bytes, and lines, of standard output are read: git is stopped as soon as it
    // writes more, and the result, cut there, says so (`isOutputCut`) rather than failing.
    std::optional<qsizetype> maxOutputBytes = std::nullopt;
    std::optional<qsizetype> maxOutputLines = std::nullopt;
    // Variables set on top of the runner's environment, replacing any of the same name.
    QHash<QString, QString> extraEnvironment = {};
    // A read made in the background (a snapshot load, say) rather than on a person's request: it runs
    // with GIT_OPTIONAL_LOCKS=0, so git neither takes index.lock, which would make a concurrent
    // command of the user fail, nor rewrites .git/index, which would wake the folder watcher and start
    // the next load.
    bool isBackgroundRead = false;
};

// The only place that starts git. Every run gets the exact argument vector (no shell), a fixed
// environment, standard input from /dev/null unless given, and a session of its own so ssh and gpg can
// never prompt on a terminal; it runs to its own end, without a time-out. Each call blocks until git
// has finished and is safe on any thread: the caller decides which thread waits. `run` and
// `runStreaming` hand an entry for each finished run to GitActivityLog on the main thread, without
// waiting for it.
class GitCLIExecutor {
public:
    explicit GitCLIExecutor(QString gitExecutablePath) : m_gitExecutablePath(std::move(gitExecutablePath)) {}

    // The first executable among /opt/homebrew/bin/git, /usr/local/bin/git and /usr/bin/git, or
    // "/usr/bin/git" when there is none (the run then fails to launch). Checked anew on each call.
    static QString resolveGitPath();

    const QString& gitExecutablePath() const { return m_gitExecutablePath; }

    // Runs git to its end. Throws GitCLIError::launchFailed when git cannot start and, unless the
    // options allow it, GitCLIError::nonZeroExit when git exits with a status other than 0.
    GitCLIResult run(const QStringList& arguments, const std::optional<QString>& workingFolder = std::nullopt,
                     const GitRunOptions& options = {}) const;

    // As run(), and hands every line of progress from both streams to `onProgressLine` while git runs
    // (lines end at a carriage return or line feed; trimmed; blank ones dropped). The callback runs on
    // the calling thread, between reads of git's output.
    GitCLIResult runStreaming(const QStringList& arguments, const std::optional<QString>& workingFolder,
                              const std::function<void(const QString&)>& onProgressLine,
                              const GitRunOptions& options = {}) const;

    // Standard output as raw bytes (an image read with `git show`, say), or nothing when git cannot
    // start or exits with a status other than 0. Never throws and is never logged.
    std::optional<QByteArray> runRawData(const QStringList& arguments,
                                         const std::optional<QString>& workingFolder = std::nullopt) const;

    // As runRawData, reading at most `maxBytes`: git is stopped as soon as it writes more, so no file however
    // large is ever held whole.
    struct BoundedRawData {
        std::optional<QByteArray> bytes;  // none when git cannot start, fails or writes more than the bound
        bool isTooLarge = false;          // git wrote more than the bound
    };
    BoundedRawData runBoundedRawData(const QStringList& arguments, const std::optional<QString>& workingFolder,
                                     qsizetype maxBytes) const;

private:
    QString m_gitExecutablePath;
};
