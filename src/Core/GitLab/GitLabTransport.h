#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// The one road of every GitLab request. Blocking: run it off the main thread.
//
// The token travels in "PRIVATE-TOKEN" and only ever to the instance it was given for: the address must be
// https (plain http only for this machine), and redirects are followed by hand, only within the same
// scheme, host and port; a redirect elsewhere is answered as the reply itself (an HTTP error). Certificates
// are checked against the system's store.
namespace GitLabTransport {

struct Request {
    QByteArray method = "GET";
    QString url{};
    QString token{};
    std::optional<QByteArray> jsonBody{};  // sent with "Content-Type: application/json"
    std::chrono::seconds timeout{20};
    // Reads and creations: "Accept: application/json", and an empty token is refused before sending.
    // Writes whose reply is not read send neither and leave the refusal to the server.
    bool expectsJSON = true;
};

// The API root of an instance address: trimmed, one trailing "/" dropped, then "/api/v4".
QString apiBase(const QString& baseURL);

// Sends the request and returns the body of its 2xx reply. Throws GitLabError: notAuthenticated (empty
// token, when `expectsJSON`), invalidResponse (an address that is no URL), insecureInstance, transport
// (no reply) or httpError (validateHTTP).
QByteArray send(const Request& request);

// Accepts a 2xx status; otherwise throws GitLabError::httpError with the server's message: the reply's JSON
// "message" string, else its "error" string, else the whole body as UTF-8.
void validateHTTP(int statusCode, const QByteArray& body);

}  // namespace GitLabTransport
