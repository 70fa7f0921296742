#include "Core/Platform/SingleInstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <memory>
#include <optional>

namespace {

constexpr qint64 headerSize = 4;
constexpr char acknowledgement = '\x06';
// How long a probe waits for a listener to accept; a live instance accepts at once (the system queues
// the connection even before its event loop runs).
constexpr int probeTimeoutMilliseconds = 500;

QByteArray encodedMessage(const QStringList& arguments) {
    QByteArray payload;
    for (const QString& argument : arguments) {
        payload.append(argument.toUtf8());
        payload.append('\0');
    }
    QByteArray message(headerSize, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), message.data());
    return message + payload;
}

// Every argument ends with a NUL byte; anything else is not a message of ours.
std::optional<QStringList> decodedPayload(const QByteArray& payload) {
    if (!payload.isEmpty() && !payload.endsWith('\0')) return std::nullopt;
    QStringList arguments;
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        arguments.append(QString::fromUtf8(payload.constData() + start, end - start));
        start = end + 1;
    }
    return arguments;
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName)) {}

SingleInstanceChannel::~SingleInstanceChannel() = default;

QString SingleInstanceChannel::defaultServerName() {
    // The runtime folder belongs to the user alone (Qt makes sure of its 0700 mode), so no other account
    // can reach the socket or put one in its place.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath("kelvogit-instance");
}

bool SingleInstanceChannel::handOver(const QStringList& arguments, std::chrono::milliseconds timeout) const {
    const QByteArray message = encodedMessage(arguments);
    if (message.size() - headerSize > maximumMessageSize) return false;

    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == acknowledgement;
}

bool SingleInstanceChannel::isListening() const {
    return m_server != nullptr && m_server->isListening();
}

bool SingleInstanceChannel::listen() {
    if (isListening()) return true;
    if (anotherInstanceAnswers()) return false;

    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        // The name is taken. When nobody answers on it, the file is what a dead instance left behind;
        // when somebody does, another launch has just become the running instance.
        if (server->serverError() != QAbstractSocket::AddressInUseError || anotherInstanceAnswers()) return false;
        QLocalServer::removeServer(m_serverName);
        if (!server->listen(m_serverName)) return false;
    }
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::acceptConnections);
    return true;
}

bool SingleInstanceChannel::handOverOrListen(const QStringList& arguments) {
    // A few rounds settle two launches that start at the same moment: one listens, the other hands over.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (handOver(arguments)) return true;
        if (listen()) return false;
    }
    return false;
}

bool SingleInstanceChannel::anotherInstanceAnswers() const {
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    const bool answers = probe.waitForConnected(probeTimeoutMilliseconds);
    probe.abort();
    return answers;
}

void SingleInstanceChannel::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        readMessage(socket);
    }
}

void SingleInstanceChannel::readMessage(QLocalSocket* socket) {
    if (socket->bytesAvailable() < headerSize) return;
    const qint64 payloadSize = qFromBigEndian<quint32>(socket->peek(headerSize).constData());
    if (payloadSize > maximumMessageSize) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < headerSize + payloadSize) return;
    socket->skip(headerSize);
    const std::optional<QStringList> arguments = decodedPayload(socket->read(payloadSize));
    if (!arguments) {
        socket->abort();
        return;
    }
    socket->putChar(acknowledgement);
    socket->disconnectFromServer();
    emit argumentsReceived(*arguments);
}
