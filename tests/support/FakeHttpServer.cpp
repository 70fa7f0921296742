/*
 * Answers HTTP requests over plain sockets with responses a test sets up beforehand. One thread
 * accepts connections and hands each to a thread of its own, which reads the request, has
 * responseFor record it and choose the answer, then sends that and closes. The routes, queues,
 * recorded requests and connection threads are shared with the test's thread, and m_mutex guards
 * them all. No thread holds it while reading, sleeping or sending, so a slow client does not block
 * the others.
 */
#include "support/FakeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

bool sendAll(int socket, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t written = ::send(socket, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) return false;
        sent += written;
    }
    return true;
}

// Reads with a deadline so a client that never finishes its request cannot hold a test forever.
bool receiveSome(int socket, QByteArray& buffer) {
    pollfd descriptor{socket, POLLIN, 0};
    // Zero means ten seconds passed without data, a negative value an error; either ends the read.
    if (::poll(&descriptor, 1, 10000) <= 0) return false;
    char chunk[16384];
    const ssize_t received = ::recv(socket, chunk, sizeof chunk, 0);
    if (received <= 0) return false;
    buffer.append(chunk, received);
    return true;
}

} // namespace

QByteArray FakeHttpServer::Request::path() const {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray FakeHttpServer::Request::header(const QByteArray& name) const {
    return headers.value(name.toLower());
}

FakeHttpServer::Response FakeHttpServer::Response::json(const QByteArray& body, int status) {
    return Response{status, {{"Content-Type", "application/json"}}, body, {}};
}

FakeHttpServer::FakeHttpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) throw std::runtime_error("FakeHttpServer: cannot create a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // With port 0 the system picks a free one at bind, and getsockname writes it back into the
    // address. The destructor does not run for a constructor that throws, so the socket is closed
    // here.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 64) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        throw std::runtime_error("FakeHttpServer: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // Started last, since the loop uses the listener at once. Clients connecting earlier wait in
    // the listen backlog.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

FakeHttpServer::~FakeHttpServer() {
    m_stopping = true;
    m_acceptThread.join();
    ::close(m_listener);
    // The accept thread has ended by now, so no connection can be added after the swap. The joins
    // happen without the lock because a thread still serving needs it in responseFor.
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    for (std::thread& connection : connections) connection.join();
}

QUrl FakeHttpServer::url(const QString& pathAndQuery) const {
    // The port is filled in first, so a percent escape in the path is never taken for a marker.
    // The path must bring its own leading slash.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

void FakeHttpServer::route(const QByteArray& method, const QByteArray& path, const Response& response) {
    std::lock_guard lock(m_mutex);
    // responseFor stops at the first match, so a later route for the same method and path is not
    // reached.
    m_routes.append({{method, path}, response});
}

void FakeHttpServer::enqueue(const Response& response) {
    std::lock_guard lock(m_mutex);
    m_queue.append(response);
}

void FakeHttpServer::enqueue(const QByteArray& method, const QByteArray& path, const Response& response) {
    std::lock_guard lock(m_mutex);
    m_pathQueue.append({{method, path}, response});
}

QList<FakeHttpServer::Request> FakeHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<FakeHttpServer::Request> FakeHttpServer::requestsTo(const QByteArray& method, const QByteArray& path) const {
    QList<Request> matching;
    // Loops over a copy; requests() takes the lock itself, and the mutex is not recursive.
    for (const Request& request : requests()) {
        if (request.method == method && request.path() == path) matching.append(request);
    }
    return matching;
}

bool FakeHttpServer::waitForRequests(int count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(m_mutex);
            if (m_requests.size() >= count) return true;
        }
        // Sleeps with the lock released, so connection threads can record requests meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void FakeHttpServer::acceptLoop() {
    while (!m_stopping) {
        pollfd descriptor{m_listener, POLLIN, 0};
        // The short timeout lets the loop notice m_stopping within about 20 ms when no client
        // connects.
        if (::poll(&descriptor, 1, 20) <= 0) continue;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        std::lock_guard lock(m_mutex);
        m_connections.emplace_back([this, socket] { serve(socket); });
    }
}

void FakeHttpServer::serve(int socket) {
    QByteArray buffer;
    qsizetype headerEnd = -1;
    while ((headerEnd = buffer.indexOf("\r\n\r\n")) < 0)
        if (!receiveSome(socket, buffer)) return void(::close(socket));

    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // Lines are split at the newline alone; trimming removes the carriage return. A malformed
    // request line yields empty strings through value().
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Only the first colon separates, so "Host: localhost:80" keeps "localhost:80" as its
        // value. A repeated header replaces the earlier one.
        if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype contentLength = request.header("content-length").toLongLong();
    // The 4 is the length of the blank-line separator: with headerEnd 100 and 150 bytes read, 46
    // body bytes are there. Without a Content-Length the expected length is 0; if the client stops
    // early, the request goes on with the part received.
    while (buffer.size() - (headerEnd + 4) < contentLength)
        if (!receiveSome(socket, buffer)) break;
    request.body = buffer.mid(headerEnd + 4, contentLength);

    const Response response = responseFor(request);
    // The request is already recorded, so a test can see it while its answer is held back. The
    // destructor waits for this sleep too.
    if (response.delay.count() > 0) std::this_thread::sleep_for(response.delay);

    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) reply += name + ": " + value + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    reply += response.body;
    sendAll(socket, reply);
    ::shutdown(socket, SHUT_WR);
    ::close(socket);
}

FakeHttpServer::Response FakeHttpServer::responseFor(const Request& request) {
    // One lock covers recording and choosing, so two simultaneous requests cannot take the same
    // queued response.
    std::lock_guard lock(m_mutex);
    m_requests.append(request);
    const QPair<QByteArray, QByteArray> wanted{request.method, request.path()};
    // takeAt uses each response up, oldest first: with two queued for a path, its third request
    // falls through to the route.
    for (qsizetype i = 0; i < m_pathQueue.size(); ++i)
        if (m_pathQueue[i].first == wanted) return m_pathQueue.takeAt(i).second;
    for (const auto& [key, response] : m_routes)
        if (key.first == request.method && key.second == request.path()) return response;
    if (!m_queue.isEmpty()) return m_queue.takeFirst();
    return Response::json(R"({"message":"Not Found"})", 404);
}
