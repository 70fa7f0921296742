/*
 * Carries out one chat-completions exchange: builds the JSON request, posts it while the calling
 * thread waits, and extracts the answer's text. Sending checks the address before anything leaves
 * the machine and throws when no HTTP status came back. Any status that did arrive is returned
 * with its body, so callers must check it before they parse the content.
 */
#include "Core/AI/ChatCompletionsExchange.h"

#include "Core/AI/AIServiceError.h"
#include "Core/Platform/NetworkReplyWait.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <optional>

namespace {

bool isLoopbackHost(const QString& host) {
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

} // namespace

namespace ChatCompletionsExchange {

QByteArray requestBody(const QString& model, const QString& systemPrompt, const QString& userPrompt) {
    const QJsonArray messages{QJsonObject{{"role", "system"}, {"content", systemPrompt}},
                              QJsonObject{{"role", "user"}, {"content", userPrompt}}};
    const QJsonObject body{{"model", model}, {"temperature", 0.2}, {"messages", messages}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

Reply send(const QUrl& url, const QString& apiKey, const QByteArray& body, std::chrono::milliseconds dataTimeout) {
    if ((url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty())
        throw AIServiceError::transport(QStringLiteral("Unsupported URL: ") + url.toString());
    // Plain http is accepted without a key, or with one when the host is this machine, as for a
    // local server.
    if (!apiKey.isEmpty() && url.scheme() == u"http" && !isLoopbackHost(url.host()))
        throw AIServiceError::insecureEndpoint(url.host());

    QNetworkRequest request(url);
    // Redirects are followed only to the same scheme, host and port, so the Authorization header
    // does not travel to another server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(int(dataTimeout.count()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!apiKey.isEmpty()) request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());

    // One network manager per call: it belongs to the calling thread, which waits for the reply here.
    QNetworkAccessManager network;
    // Declared after the manager, so the reply is destroyed first; the manager owns it as well and
    // would otherwise delete it a second time.
    const std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    waitForNetworkReply(*reply);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The presence of a status, not Qt's error state, decides: a 404 or 500 is an error to Qt but
    // still a reply to return.
    if (!status.isValid()) {
        throw AIServiceError::transport(networkReplyTimedOut(*reply) ? QStringLiteral("The request timed out.")
                                                                      : reply->errorString());
    }
    return {status.toInt(), reply->readAll()};
}

QString firstChoiceContent(const QByteArray& replyBody) {
    // A document that is not an object has an empty object(), so it fails the `choices` check too.
    const QJsonValue choices = QJsonDocument::fromJson(replyBody).object().value(u"choices");
    if (!choices.isArray()) throw AIServiceError::unreadableReply();
    std::optional<QString> first;
    // Every choice is checked although only the first is used, so one malformed entry makes the
    // whole reply unreadable. An empty array passes and gives the empty text.
    for (const QJsonValue& choice : choices.toArray()) {
        const QJsonValue message = choice.toObject().value(u"message");
        const QJsonValue content = message.toObject().value(u"content");
        if (!message.isObject() || !content.isString()) throw AIServiceError::unreadableReply();
        if (!first) first = content.toString();
    }
    return first.value_or(QString());
}

} // namespace ChatCompletionsExchange
