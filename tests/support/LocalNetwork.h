#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

// Sends every request to a local fake server (FakeHttpServer), keeping its path: the server speaks plain
// HTTP on 127.0.0.1, while the code under test only ever asks for its real https addresses.
class LocalNetwork final : public QNetworkAccessManager {
public:
    explicit LocalNetwork(QUrl server) : m_server(std::move(server)) {}

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& original, QIODevice* data) override {
        QNetworkRequest request(original);
        QUrl local = m_server;
        local.setPath(original.url().path());
        request.setUrl(local);
        return QNetworkAccessManager::createRequest(operation, request, data);
    }

private:
    QUrl m_server;
};
