/*
 * Sends a GitLab request and blocks until its answer is judged. send checks the token and the
 * address, then loops: exchange makes one HTTP round trip and hands back a Reply, and send either
 * follows its redirect or passes status and body to validateHTTP. The address is checked once,
 * before the loop, because isSameOrigin keeps later hops on the scheme, host and port already
 * accepted. Failures leave as GitLabError exceptions.
 */
#include "Core/GitLab/GitLabTransport.h"

#include "Core/GitLab/GitLabError.h"
#include "Core/Platform/NetworkReplyWait.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace {

// Counts redirects followed, not requests: up to six exchanges can happen, and a sixth redirect
// ends in validateHTTP as an HTTP error.
constexpr int maximumRedirects = 5;

bool isLoopbackHost(const QString& host) {
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

void requireSecureAddress(const QUrl& url) {
    if (url.scheme() == u"https" && !url.host().isEmpty()) return;
    if (url.scheme() == u"http" && isLoopbackHost(url.host())) return;
    throw GitLabError::insecureInstance(url.toString(QUrl::RemoveUserInfo));
}

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    // Missing ports are filled in first, so an https address without a port equals one that spells
    // out 443.
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

struct Reply {
    int status = 0;
    QByteArray body;
    std::optional<QUrl> redirect;
};

Reply exchange(QNetworkAccessManager& network, const QUrl& url, const QByteArray& method,
               const GitLabTransport::Request& request, const std::optional<QByteArray>& body) {
    QNetworkRequest outgoing(url);
    // Qt must not follow redirects by itself, or the token header could reach another host before
    // send compares the origins.
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    outgoing.setTransferTimeout(int(std::chrono::milliseconds(request.timeout).count()));
    // An empty token is still sent (as an empty header) for the server to refuse; a null value would drop it.
    const QByteArray token = request.token.toUtf8();
    outgoing.setRawHeader("PRIVATE-TOKEN", token.isNull() ? QByteArrayLiteral("") : token);
    if (request.expectsJSON) outgoing.setRawHeader("Accept", "application/json");
    if (body) outgoing.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    const std::unique_ptr<QNetworkReply> reply(
        body ? network.sendCustomRequest(outgoing, method, *body) : network.sendCustomRequest(outgoing, method));
    waitForNetworkReply(*reply);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status code no HTTP answer arrived. A 404 or 500 has one and is left to
    // validateHTTP, although Qt counts it as an error too.
    if (!status.isValid()) {
        throw GitLabError::transport(networkReplyTimedOut(*reply) ? QStringLiteral("The request to GitLab timed out.")
                                                                  : reply->errorString());
    }
    Reply result{status.toInt(), reply->readAll(), std::nullopt};
    const QVariant location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    // A relative Location is resolved against the current address; a 3xx without one stays a plain
    // reply and fails in validateHTTP.
    if (result.status >= 300 && result.status < 400 && location.isValid())
        result.redirect = url.resolved(location.toUrl());
    return result;
}

}  // namespace

namespace GitLabTransport {

QString apiBase(const QString& baseURL) {
    QString root = baseURL.trimmed();
    if (root.endsWith(u'/')) root.chop(1);
    return root + QStringLiteral("/api/v4");
}

QByteArray send(const Request& request) {
    if (request.expectsJSON && request.token.isEmpty()) throw GitLabError::notAuthenticated();
    QUrl url(request.url, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) throw GitLabError::invalidResponse();
    requireSecureAddress(url);

    // One network manager per call, owned by the calling thread, which waits for the reply here.
    QNetworkAccessManager network;
    QByteArray method = request.method;
    std::optional<QByteArray> body = request.jsonBody;
    for (int redirects = 0;; ++redirects) {
        const Reply reply = exchange(network, url, method, request, body);
        if (!reply.redirect || redirects == maximumRedirects || !isSameOrigin(url, *reply.redirect)) {
            validateHTTP(reply.status, reply.body);
            return reply.body;
        }
        // 307 and 308 repeat the request as it was; the others continue with a plain GET.
        if (reply.status != 307 && reply.status != 308) {
            method = "GET";
            // Without a body, exchange also leaves out the Content-Type header on the next hop.
            body.reset();
        }
        url = *reply.redirect;
    }
}

void validateHTTP(int statusCode, const QByteArray& body) {
    if (statusCode >= 200 && statusCode <= 299) return;
    QString message = QString::fromUtf8(body);
    // Text that is not JSON gives a null document, so an HTML error page, for example, stays whole
    // as the message.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        if (object.value(u"message").isString())
            message = object.value(u"message").toString();
        else if (object.value(u"error").isString())
            message = object.value(u"error").toString();
    }
    throw GitLabError::httpError(statusCode, message);
}

}  // namespace GitLabTransport
