#pragma once

#include <gtest/gtest.h>

#include "ChatReplies.h"
#include "Core/AI/AICommitMessageService.h"
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The AI operations that fall back to an offline analyser, against a recording fake endpoint.
class ModelPathTest : public testing::Test {
protected:
    AIRequestSettings ollama() const {
        return {AIProviderPreset::ollama, server.url(QStringLiteral("/v1/chat/completions")).toString(),
                QStringLiteral("coder"), QString()};
    }

    // The settings of each road: asked is whether the endpoint is asked.
    struct Road {
        const char* name;
        AIRequestSettings settings;
        bool asked;
    };
    QList<Road> roads() const {
        const QString url = server.url(QStringLiteral("/v1/chat/completions")).toString();
        return {
            {"offline preset", {AIProviderPreset::localSmart, url, "m", "sk-key"}, false},
            {"empty endpoint", {AIProviderPreset::openAI, "", "m", "sk-key"}, false},
            {"unparsable endpoint", {AIProviderPreset::ollama, "http://[::1", "m", ""}, false},
            {"blank key for OpenAI", {AIProviderPreset::openAI, url, "m", " \t "}, false},
            {"no key for the custom service", {AIProviderPreset::customOpenAICompatible, url, "m", ""}, false},
            {"Ollama without a key", {AIProviderPreset::ollama, url, "m", ""}, true},
            {"OpenAI with a key", {AIProviderPreset::openAI, url, "m", "sk-key"}, true},
        };
    }

    // The system and user messages of the request with that index.
    QPair<QString, QString> messages(qsizetype index = 0) const {
        const QJsonArray sent =
            QJsonDocument::fromJson(server.requests().value(index).body).object().value("messages").toArray();
        return {sent[0].toObject().value("content").toString(), sent[1].toObject().value("content").toString()};
    }

    void reply(const QString& content) { server.enqueue(FakeHttpServer::Response::json(chatReply(content))); }

    FakeHttpServer server;
    const AICommitMessageService service{};
};
