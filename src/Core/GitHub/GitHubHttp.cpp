/*
 * Sends a request, follows its redirects by hand and turns a failed answer into an error.
 * perform() loops over performOnce(), which does one exchange and hands a redirect's target back
 * in the body; perform() then decides whether to go there and adjusts its own copy of the request
 * for the next hop. It returns error statuses like any other answer, so a caller passes the answer
 * to validate() to have them thrown.
 */
#include "Core/GitHub/GitHubHttp.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/Models/StrictUTF8.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace GitHubHttp {

namespace {

constexpr int redirectLimit = 5;

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

bool isLoopback(const QUrl& url) { return QHostAddress(url.host()).isLoopback(); }

// Whether a redirect from `from` may be followed to `to`, another origin.
bool mayLeaveOrigin(const QUrl& from, const QUrl& to) {
    if (to.scheme() == u"https") return true;
    return to.scheme() == u"http" && isLoopback(from) && isLoopback(to);
}

Response performOnce(QNetworkAccessManager& network, const Request& request) {
    QNetworkRequest networkRequest(request.url);
    // Qt would otherwise follow a redirect itself, before perform() could check the target or drop
    // the token.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Limits a stall in the transfer, not the length of the whole exchange.
    networkRequest.setTransferTimeout(int(request.timeout.count()));
    for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);

    const std::unique_ptr<QNetworkReply> reply(
        request.body ? network.sendCustomRequest(networkRequest, request.method, *request.body)
                     : network.sendCustomRequest(networkRequest, request.method));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished emits no further signal, so waiting for it would never
    // end.
    if (!reply->isFinished()) loop.exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // Qt can report an expired transfer timeout as a cancelled operation, and nothing here
        // cancels a request otherwise.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                              reply->error() == QNetworkReply::TimeoutError;
        throw GitHubError::transport(timedOut ? QStringLiteral("The request to GitHub timed out.") : reply->errorString());
    }
    Response response{status.toInt(), reply->readAll()};
    if (isRedirect(response.status)) {
        // Kept in the body's place only while deciding where to go next.
        const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
        // A relative target is resolved against the current address; a missing or invalid one
        // leaves the body empty, which perform() reads as an invalid URL and does not follow.
        response.body = location.isValid() && !location.isEmpty() ? request.url.resolved(location).toEncoded() : QByteArray();
    }
    return response;
}

}  // namespace

Response perform(const Request& request) {
    QNetworkAccessManager network;
    Request current = request;
    for (int hop = 0;; ++hop) {
        Response response = performOnce(network, current);
        if (!isRedirect(response.status)) return response;
        const QUrl next = QUrl::fromEncoded(response.body);
        const bool sameServer = next.isValid() && sameOrigin(current.url, next);
        const bool elsewhere = next.isValid() && !sameServer &&
                               current.redirects == Redirects::elsewhereWithoutAuthorization &&
                               mayLeaveOrigin(current.url, next);
        // The body holds the target address by now, not the server's text, so it is left out.
        if (!sameServer && !elsewhere) return {response.status, {}};
        // With hop at 4 the fifth redirect throws, so at most five requests go out.
        if (hop + 1 >= redirectLimit) throw GitHubError::transport(QStringLiteral("GitHub redirected too many times."));
        if (elsewhere) {
            // The change to current lasts for later hops, so the token stays off even if a
            // redirect leads back to the first server.
            current.headers.removeIf([](const auto& header) { return header.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
        }
        // A 303 asks for its target to be fetched with GET; the other redirects repeat the method
        // and body.
        if (response.status == 303) {
            current.method = "GET";
            current.body.reset();
            current.headers.removeIf([](const auto& header) { return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
        }
        current.url = next;
    }
}

void validate(const Response& response) {
    if (response.status >= 200 && response.status <= 299) return;
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    const QJsonValue message = document.isObject() ? document.object().value(u"message") : QJsonValue();
    if (message.isString()) throw GitHubError::httpError(response.status, message.toString());
    // A whole HTML page can arrive here; httpError() keeps only its beginning.
    if (const auto text = strictUTF8(response.body)) throw GitHubError::httpError(response.status, *text);
    throw GitHubError::httpError(response.status, QStringLiteral("HTTP ") + QString::number(response.status));
}

}  // namespace GitHubHttp
