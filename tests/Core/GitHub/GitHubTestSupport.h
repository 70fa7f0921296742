#pragma once

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubService.h"
#include "support/FakeHttpServer.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

// A client whose API and web roots are the fake server.
inline GitHubService serviceOn(const FakeHttpServer& server) {
    QString root = server.url().toString();
    if (root.endsWith(u'/')) root.chop(1);
    return GitHubService({.apiRoot = QUrl(root), .webRoot = QUrl(root), .acceptsLocalGitURLs = true});
}

// Runs `call`, which must throw a GitHubError, and returns it.
template <typename Call>
GitHubError gitHubErrorOf(Call call) {
    try {
        call();
    } catch (const GitHubError& error) {
        return error;
    }
    ADD_FAILURE() << "no GitHubError was thrown";
    return GitHubError::invalidResponse();
}

inline QJsonObject jsonBody(const FakeHttpServer::Request& request) { return QJsonDocument::fromJson(request.body).object(); }

// Wire records as GitHub sends them, with one member to vary.
inline QByteArray pullRequestJSON(qint64 id, qint64 number, const QByteArray& extra = {}) {
    return "{\"id\":" + QByteArray::number(id) + ",\"number\":" + QByteArray::number(number) +
           ",\"title\":\"Title " + QByteArray::number(number) +
           "\",\"state\":\"open\",\"html_url\":\"https://github.com/o/r/pull/" + QByteArray::number(number) +
           "\",\"created_at\":\"2024-01-01T00:00:00Z\",\"updated_at\":\"2024-01-02T00:00:00Z\","
           "\"user\":{\"login\":\"ana\"},\"head\":{\"ref\":\"feature\",\"sha\":\"abc\"},"
           "\"base\":{\"ref\":\"main\",\"sha\":\"def\"}" + extra + "}";
}

inline QByteArray repositoryJSON(qint64 id, const QByteArray& name, const QByteArray& extra = {}) {
    return "{\"id\":" + QByteArray::number(id) + ",\"name\":\"" + name + "\",\"full_name\":\"ana/" + name +
           "\",\"private\":false,\"clone_url\":\"https://github.com/ana/" + name +
           ".git\",\"ssh_url\":\"git@github.com:ana/" + name +
           ".git\",\"default_branch\":\"main\",\"updated_at\":\"2024-01-01T00:00:00Z\"" + extra + "}";
}
