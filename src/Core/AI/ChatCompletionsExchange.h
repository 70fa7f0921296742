#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

// The one request shape every model-backed AI operation sends to an OpenAI-compatible chat-completions
// endpoint, and the reading of its reply. Blocking: run it off the main thread.
namespace ChatCompletionsExchange {

struct Reply {
    int status = 0;  // the HTTP status
    QByteArray body{};
};

// The compact JSON body: the model, temperature 0.2 and two messages, the system prompt then the user prompt.
QByteArray requestBody(const QString& model, const QString& systemPrompt, const QString& userPrompt);

// POSTs `body` as JSON, with "Authorization: Bearer <apiKey>" when the key is not empty, and waits for the
// whole reply; it gives up after `dataTimeout` without data. Redirects are followed only to the same scheme,
// host and port, so the key never reaches another server. A key is never sent unencrypted: with a key, a
// plain-http address is refused before connecting (AIServiceError insecureEndpoint) unless it names this
// machine (localhost or a loopback address). Throws AIServiceError (transport) when no HTTP reply came, or
// for an address that is not http or https.
Reply send(const QUrl& url, const QString& apiKey, const QByteArray& body, std::chrono::milliseconds dataTimeout);

// The text of the reply's first choice, or the empty text when `choices` is empty. Every choice must hold a
// `message` object with a string `content`; otherwise throws AIServiceError (unreadableReply).
QString firstChoiceContent(const QByteArray& replyBody);

} // namespace ChatCompletionsExchange
