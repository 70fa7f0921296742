/*
 * Builds the errors of the AI exchange through named factories, each pairing a kind with its code
 * and message. All go through one private constructor, so masking applies to every description.
 */
#include "Core/AI/AIServiceError.h"

#include "Core/Models/CredentialMasking.h"

// m_what is made from the already masked m_description, which relies on the members' declaration
// order. Keeping the bytes as a member lets what() return a pointer that stays valid as long as
// the error does.
AIServiceError::AIServiceError(Kind kind, int code, const QString& description)
    : m_kind(kind), m_code(code), m_description(maskURLCredentials(description)), m_what(m_description.toUtf8()) {}

AIServiceError AIServiceError::providerStatus(int status, const QString& detail) {
    return {Kind::providerStatus, status,
            QStringLiteral("AI provider error (") + QString::number(status) + QStringLiteral("): ") + detail};
}

AIServiceError AIServiceError::badServerResponse(int status) {
    return {Kind::badServerResponse, status,
            QStringLiteral("The AI provider sent a bad server response (HTTP %1).").arg(status)};
}

AIServiceError AIServiceError::transport(const QString& description) {
    return {Kind::transport, 0, description};
}

AIServiceError AIServiceError::unreadableReply() {
    return {Kind::unreadableReply, 0, QStringLiteral("The AI provider's reply could not be read.")};
}

AIServiceError AIServiceError::emptyReply() {
    return {Kind::emptyReply, 0, QStringLiteral("The AI provider returned an empty message.")};
}

AIServiceError AIServiceError::insecureEndpoint(const QString& host) {
    return {Kind::insecureEndpoint, 0,
            QStringLiteral("The API key is not sent to \u201c%1\u201d over plain http: use an https endpoint.")
                .arg(host)};
}
