#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QLocalServer;
class QLocalSocket;

// Keeps KelvoGit to one running instance per user. The first instance listens on a local socket; a later
// launch hands its command-line arguments (among them the kelvogit: links the desktop opens it with) to
// that instance and exits.
//
// The wire format is a 32-bit big-endian byte count followed by the arguments in UTF-8, each ended by a
// NUL byte (an argument cannot contain one). The listener answers a complete message with one byte, so a
// launch exits only once the running instance has the arguments.
class SingleInstanceChannel final : public QObject {
    Q_OBJECT
public:
    // The largest message accepted; a launch's arguments are far smaller.
    static constexpr qint64 maximumMessageSize = 1 << 20;

    // `serverName` is the socket's path (or a bare name, which Qt places in the temporary folder).
    explicit SingleInstanceChannel(QString serverName, QObject* parent = nullptr);
    ~SingleInstanceChannel() override;

    // The socket of this user's instance, in the user's private runtime folder.
    static QString defaultServerName();

    // Hands `arguments` to the instance listening on the name and waits for its answer. False when no
    // instance listens or none answered in time. Blocks: never call it on the thread that listens.
    bool handOver(const QStringList& arguments,
                  std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;

    // Starts listening, unless an instance already listens on the name. A socket file left behind by an
    // instance that died is replaced. False when another instance listens or the socket cannot be made.
    bool listen();
    bool isListening() const;

    // What a launch does first: hands its arguments to a running instance (true: the launch should exit),
    // or becomes the running instance itself (false). Two launches started together settle on one listener.
    bool handOverOrListen(const QStringList& arguments);

signals:
    // Arguments handed over by a later launch, in their order.
    void argumentsReceived(const QStringList& arguments);

private:
    bool anotherInstanceAnswers() const;
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
