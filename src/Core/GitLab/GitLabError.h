#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// What a GitLab request can end in besides its result. Every failure of the client is one of these, so a
// store operation catches one type and shows `errorDescription()`.
class GitLabError final : public std::exception {
public:
    enum class Kind {
        httpError,         // a reply outside 200-299: its status and the server's message
        notAuthenticated,  // no token to send
        invalidResponse,   // an address that does not form a URL, or a reply that is not HTTP
        insecureInstance,  // an instance address that would send the token unencrypted
        undecodable,       // a 2xx reply that does not hold the expected record
        transport,         // no reply: no connection, time-out, refused address
    };

    static GitLabError httpError(int statusCode, QString message);
    static GitLabError notAuthenticated();
    static GitLabError invalidResponse();
    static GitLabError insecureInstance(QString address);
    static GitLabError undecodable(QString detail);
    static GitLabError transport(QString detail);

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_statusCode; }
    const QString& message() const { return m_message; }

    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    GitLabError(Kind kind, int statusCode, QString message);

    Kind m_kind;
    int m_statusCode = 0;
    QString m_message;  // the server's message, the address or the detail, by kind
    QByteArray m_what;
};
