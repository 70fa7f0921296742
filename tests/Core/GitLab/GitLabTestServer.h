#pragma once

#include "support/FakeHttpServer.h"

#include <QString>

// A fake GitLab instance on 127.0.0.1, under a path prefix as self-hosted instances often are.
struct GitLabTestServer {
    FakeHttpServer server;

    // The instance address as a person would type it.
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1/gitlab/").arg(server.port()); }
    // The path of an API endpoint as the server receives it.
    static QByteArray api(const QByteArray& endpoint) { return "/gitlab/api/v4" + endpoint; }
};
