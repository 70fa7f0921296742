/*
 * Builds each kind of error through its own factory and words it for the user in one place.
 * Factories that must shorten or mask a message do so before the constructor stores it. The
 * wording is also kept as UTF-8, so that the pointer from what() stays valid as long as the error
 * does.
 */
#include "Core/GitHub/GitHubError.h"

#include "Core/Models/CredentialMasking.h"
#include "Core/Models/GraphemeText.h"

namespace {

constexpr qsizetype messageCharacterLimit = 180;

}  // namespace

// m_what must stay declared after the other members: errorDescription() reads them, and members
// are initialised in declaration order.
GitHubError::GitHubError(Kind kind, int statusCode, const QString& message)
    : m_kind(kind), m_statusCode(statusCode), m_message(message), m_what(errorDescription().toUtf8()) {}

GitHubError GitHubError::httpError(int statusCode, const QString& message) {
    return {Kind::httpError, statusCode, GraphemeText::leading(message, messageCharacterLimit)};
}

GitHubError GitHubError::notAuthenticated() { return {Kind::notAuthenticated, 0, {}}; }

GitHubError GitHubError::invalidResponse() { return {Kind::invalidResponse, 0, {}}; }

GitHubError GitHubError::invalidRequest(const QString& detail) { return {Kind::invalidRequest, 0, detail}; }

// The detail can be a network error text that quotes an address, so credentials in it are masked
// before it is stored.
GitHubError GitHubError::transport(const QString& detail) { return {Kind::transport, 0, maskURLCredentials(detail)}; }

GitHubError GitHubError::undecodableReply(const QString& detail) { return {Kind::undecodableReply, 0, detail}; }

QString GitHubError::errorDescription() const {
    switch (m_kind) {
    case Kind::httpError:
        return QStringLiteral("GitHub API (") + QString::number(m_statusCode) + QStringLiteral("): ") + m_message;
    case Kind::notAuthenticated:
        return QStringLiteral("Sign in to GitHub in Settings (Ctrl+,) → GitHub first.");
    case Kind::invalidResponse:
        return QStringLiteral("Unexpected response from GitHub.");
    case Kind::invalidRequest:
    case Kind::transport:
        return m_message;
    case Kind::undecodableReply:
        return QStringLiteral("GitHub's reply could not be read: ") + m_message;
    }
    return {};
}
