/*
 * Each factory sets the kind, fills that kind's fields and calls describe() last, which freezes
 * the readable text as UTF-8 for what(). A field set after that call would be missing from what(),
 * though errorDescription() would show it.
 */
#include "Core/GitEngine/GitCLIError.h"

#include "Core/Models/CredentialMasking.h"

GitCLIError::GitCLIError(Kind kind) : m_kind(kind) {}

GitCLIError GitCLIError::nonZeroExit(const QString& command, qint32 exitCode, const QString& standardError) {
    GitCLIError error(Kind::nonZeroExit);
    error.m_command = maskURLCredentials(command);
    error.m_exitCode = exitCode;
    error.m_standardError = standardError;
    error.describe();
    return error;
}

GitCLIError GitCLIError::launchFailed(const QString& command, const QString& underlying) {
    GitCLIError error(Kind::launchFailed);
    error.m_command = maskURLCredentials(command);
    error.m_underlying = underlying;
    error.describe();
    return error;
}

GitCLIError GitCLIError::notAGitRepository(const QString& path) {
    GitCLIError error(Kind::notAGitRepository);
    error.m_path = path;
    error.describe();
    return error;
}

GitCLIError GitCLIError::invalidArgument(const QString& message) {
    GitCLIError error(Kind::invalidArgument);
    // The refused value may be a URL with credentials in it.
    error.m_message = maskURLCredentials(message);
    error.describe();
    return error;
}

QString GitCLIError::errorDescription() const {
    switch (m_kind) {
    case Kind::nonZeroExit: {
        const QString message = m_standardError.trimmed();
        // The stored standard error is raw, so it is masked here; output of nothing but white
        // space gives the general sentence instead.
        return message.isEmpty() ? QStringLiteral("Git command failed.") : maskURLCredentials(message);
    }
    case Kind::launchFailed:
        return "Failed to launch git: " + m_underlying;
    case Kind::notAGitRepository:
        return "Not a Git repository: " + m_path;
    case Kind::invalidArgument:
        return m_message;
    }
    return {};
}

// what() hands out a pointer into these bytes, so they are kept in a member rather than converted
// on each call.
void GitCLIError::describe() { m_what = errorDescription().toUtf8(); }
