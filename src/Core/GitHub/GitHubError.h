#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failed GitHub call. Callers show `errorDescription()`; only tests look at the kind. The description
// never holds a token.
class GitHubError final : public std::exception {
public:
    enum class Kind {
        httpError,         // GitHub answered with a status outside 200-299
        notAuthenticated,  // no token: nothing was sent
        invalidResponse,   // the answer was not HTTP, or the address could not be built
        invalidRequest,    // a value would have changed where the request goes; nothing was sent
        transport,         // no answer: no route, refused, timed out, TLS failure, a redirect not followed
        undecodableReply,  // a 2xx answer that is not the record expected
    };

    // `message` is cut to its first 180 user-perceived characters.
    static GitHubError httpError(int statusCode, const QString& message);
    static GitHubError notAuthenticated();
    static GitHubError invalidResponse();
    static GitHubError invalidRequest(const QString& detail);
    static GitHubError transport(const QString& detail);
    static GitHubError undecodableReply(const QString& detail);

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_statusCode; }  // httpError only
    const QString& message() const { return m_message; }
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    GitHubError(Kind kind, int statusCode, const QString& message);

    Kind m_kind;
    int m_statusCode = 0;
    QString m_message;
    QByteArray m_what;
};
