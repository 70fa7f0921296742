#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for client tests. The system picks the port. It runs on threads of
// its own, so both blocking clients and clients driven by the test's event loop can talk to it. Every
// request is recorded; each is answered by the next response queued for its method and path, else by the
// route for them when one is set, else by the next queued response, else 404. Each connection serves one
// request and is then closed.
class FakeHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                 // path and query, as sent
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;

        QByteArray path() const;           // target without its query
        QByteArray header(const QByteArray& name) const;
    };

    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers{};
        QByteArray body{};
        std::chrono::milliseconds delay{0};

        static Response json(const QByteArray& body, int status = 200);
    };

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    quint16 port() const { return m_port; }
    QUrl url(const QString& pathAndQuery = "/") const;

    // Answers every request whose method and path (without query) match, for as long as the server runs.
    void route(const QByteArray& method, const QByteArray& path, const Response& response);
    // Answers the next request that no route takes.
    void enqueue(const Response& response);
    // Answers the next request with this method and path, ahead of any route for it. Unlike the shared
    // queue, a stray request elsewhere (a quiet refresh, say) cannot take it.
    void enqueue(const QByteArray& method, const QByteArray& path, const Response& response);

    QList<Request> requests() const;
    // The requests with this method and path (without query), in the order they arrived. A test that looks
    // for its own requests this way is not thrown by others the code under test sends meanwhile.
    QList<Request> requestsTo(const QByteArray& method, const QByteArray& path) const;
    // Waits until at least `count` requests arrived; false on timeout.
    bool waitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

private:
    void acceptLoop();
    void serve(int socket);
    Response responseFor(const Request& request);

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    QList<Request> m_requests;
    QList<Response> m_queue;
    QList<QPair<QPair<QByteArray, QByteArray>, Response>> m_pathQueue;
    QList<QPair<QPair<QByteArray, QByteArray>, Response>> m_routes;
};
