#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failed exchange with a chat-completions endpoint. The description is meant for people: it never holds
// the API key, and the credentials of URLs in it are masked.
class AIServiceError final : public std::exception {
public:
    enum class Kind {
        // The commit-message request was answered with a status outside 200-299. The error of the
        // "KelvoGit.AI" domain: its code is the status, its description quotes the start of the reply.
        providerStatus,
        // Any other request was answered with a status outside 200-299; the reply is not read.
        badServerResponse,
        // No reply: no route, a refused connection, a time-out, a TLS failure, an address that is not http(s).
        transport,
        // The reply's body is not a chat-completions reply.
        unreadableReply,
        // The commit-message reply held no text.
        emptyReply,
        // Refused before connecting: the API key would have crossed the network unencrypted.
        insecureEndpoint,
    };

    // `detail`: the text quoted after the status.
    static AIServiceError providerStatus(int status, const QString& detail);
    static AIServiceError badServerResponse(int status);
    static AIServiceError transport(const QString& description);
    static AIServiceError unreadableReply();
    static AIServiceError emptyReply();
    static AIServiceError insecureEndpoint(const QString& host);

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }  // the HTTP status for providerStatus and badServerResponse, else 0
    QString errorDescription() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    AIServiceError(Kind kind, int code, const QString& description);

    Kind m_kind;
    int m_code;
    QString m_description;
    QByteArray m_what;
};
