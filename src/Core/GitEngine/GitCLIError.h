#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The failure of a git run, or of the check that a folder is a repository. The payload fields that a
// kind does not use are empty. Texts meant for people (`command`, errorDescription(), what()) have the
// credentials of any URL masked; `standardError` is git's output as written, for callers that read it.
class GitCLIError final : public std::exception {
public:
    enum class Kind { nonZeroExit, launchFailed, notAGitRepository, invalidArgument };

    static GitCLIError nonZeroExit(const QString& command, qint32 exitCode, const QString& standardError);
    static GitCLIError launchFailed(const QString& command, const QString& underlying);
    static GitCLIError notAGitRepository(const QString& path);
    // A value from outside that would change what the command does (a name read as an option); nothing ran.
    static GitCLIError invalidArgument(const QString& message);

    Kind kind() const { return m_kind; }
    const QString& command() const { return m_command; }            // nonZeroExit, launchFailed
    qint32 exitCode() const { return m_exitCode; }                  // nonZeroExit
    const QString& standardError() const { return m_standardError; } // nonZeroExit, untrimmed
    const QString& underlying() const { return m_underlying; }      // launchFailed
    const QString& path() const { return m_path; }                  // notAGitRepository
    const QString& message() const { return m_message; }            // invalidArgument

    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    explicit GitCLIError(Kind kind);
    void describe();

    Kind m_kind;
    QString m_command;
    qint32 m_exitCode = 0;
    QString m_standardError;
    QString m_underlying;
    QString m_path;
    QString m_message;
    QByteArray m_what;
};
