#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <optional>

// One blocking HTTP exchange with GitHub and the judging of its answer. Run it off the main thread; each
// call uses a network manager of its own on the calling thread. TLS is checked against the system's
// certificates and its errors are never ignored.
namespace GitHubHttp {

// Where a redirect may lead. A token must never reach another server, so redirects are followed by hand:
// within the same scheme, host and port with every header, and elsewhere only when the request allows it,
// over https (plain http only from one loopback address to another) and without "Authorization".
enum class Redirects { sameOriginOnly, elsewhereWithoutAuthorization };

struct Request {
    QByteArray method{};
    QUrl url{};
    QList<QPair<QByteArray, QByteArray>> headers{};  // sent in this order
    std::optional<QByteArray> body{};
    std::chrono::milliseconds timeout{20000};
    Redirects redirects = Redirects::sameOriginOnly;
};

struct Response {
    int status = 0;
    QByteArray body{};
};

// The final answer, after the redirects the request allows; a redirect not followed is the answer.
// Throws GitHubError::transport when no HTTP answer came.
Response perform(const Request& request);

// Throws GitHubError::httpError for a status outside 200-299, with GitHub's "message" when the body is a
// JSON object holding one as a string, else the body's text, else "HTTP <status>" for a body that is not
// UTF-8.
void validate(const Response& response);

}  // namespace GitHubHttp
