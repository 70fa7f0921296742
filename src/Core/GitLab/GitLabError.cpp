/*
 * Builds the failures of the GitLab client through one named factory per kind and turns each into
 * the text a person reads, which the constructor also caches as UTF-8.
 */
#include "Core/GitLab/GitLabError.h"

#include <utility>

GitLabError::GitLabError(Kind kind, int statusCode, QString message)
    : m_kind(kind), m_statusCode(statusCode), m_message(std::move(message)) {
    // Comes last, since the text is made from the three members set above. what() hands out a
    // pointer into these bytes, so they must live as long as the exception.
    m_what = errorDescription().toUtf8();
}

GitLabError GitLabError::httpError(int statusCode, QString message) {
    return GitLabError(Kind::httpError, statusCode, std::move(message));
}
GitLabError GitLabError::notAuthenticated() { return GitLabError(Kind::notAuthenticated, 0, {}); }
GitLabError GitLabError::invalidResponse() { return GitLabError(Kind::invalidResponse, 0, {}); }
GitLabError GitLabError::insecureInstance(QString address) {
    return GitLabError(Kind::insecureInstance, 0, std::move(address));
}
GitLabError GitLabError::undecodable(QString detail) { return GitLabError(Kind::undecodable, 0, std::move(detail)); }
GitLabError GitLabError::transport(QString detail) { return GitLabError(Kind::transport, 0, std::move(detail)); }

QString GitLabError::errorDescription() const {
    switch (m_kind) {
    // The message is appended after arg(), so a "%1" in the server's text stays as it is; 404 with
    // "Not Found" reads "GitLab API (404): Not Found".
    case Kind::httpError: return QStringLiteral("GitLab API (%1): ").arg(m_statusCode) + m_message;
    case Kind::notAuthenticated: return QStringLiteral("Sign in to GitLab in Settings (Ctrl+,) \u2192 GitLab first.");
    case Kind::invalidResponse: return QStringLiteral("Unexpected response from GitLab.");
    case Kind::insecureInstance:
        return QStringLiteral("The GitLab instance address must use https: ") + m_message;
    case Kind::undecodable: return QStringLiteral("The data couldn\u2019t be read: ") + m_message;
    case Kind::transport: return m_message;
    }
    return {};
}
