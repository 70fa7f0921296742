#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One finished git run as the activity console shows it. Texts are already cut to size, have any
// credentials in URLs masked and show control characters as escapes ("\x1f"), line breaks and tabs of
// the outputs excepted.
struct GitCommandLogEntry {
    QUuid id;
    QDateTime timestamp;        // UTC, when the run finished
    QString repositoryName;     // last component of the working folder, or "global"
    QString command;            // "git " and at most six arguments, " …" when there were more
    qint32 exitCode = 0;
    int durationMs = 1;         // at least 1
    QString stdoutSnippet;      // trimmed, at most 600 characters
    QString stderrSnippet;

    // Git's own verdict, shown as it was: 0 and nothing else. A status the caller accepts (`diff --quiet`
    // saying "there are changes", `config` for a key set nowhere) is still not 0.
    bool succeeded() const { return exitCode == 0; }
    bool operator==(const GitCommandLogEntry&) const = default;

    // The entry of one run: a new id and the current time, the command cut to its first six arguments,
    // both outputs trimmed and cut, URL credentials masked and control characters escaped in all three
    // texts.
    static GitCommandLogEntry forRun(const QStringList& arguments, const std::optional<QString>& workingFolder,
                                     qint32 exitCode, qint64 durationMs, QStringView standardOutput,
                                     QStringView standardError);
};
size_t qHash(const GitCommandLogEntry& entry, size_t seed = 0);

// Whether a finished run goes into the log: every run does, except a successful `git diff …`, which
// the views run for every file selection and which would push everything else out.
bool isLoggedGitRun(const QStringList& arguments, qint32 exitCode);

// The process-wide, in-memory list of the git commands run, newest first, capped at 200 entries.
// It lives on the main thread and is only touched there: runs on other threads hand their entry over
// with a queued call (see GitCLIExecutor). Views read `entries()` and redraw on `entriesChanged`.
class GitActivityLog final : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEntries = 200;
    static constexpr int maxCommandArguments = 6;
    static constexpr int maxSnippetCharacters = 600;

    static GitActivityLog& shared();

    const QList<GitCommandLogEntry>& entries() const { return m_entries; }
    // Every run recorded since the log was last cleared, also those no longer kept.
    qint64 recordedCount() const { return m_recordedCount; }
    void record(const GitCommandLogEntry& entry);
    void clear();

signals:
    void entriesChanged();

private:
    GitActivityLog();
    QList<GitCommandLogEntry> m_entries;
    qint64 m_recordedCount = 0;
};
