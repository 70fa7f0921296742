/*
 * Plays a running instance and later launches against each other over local sockets. The listening
 * channel stays on the test's thread, where a spy records the argument lists it receives, while
 * launches run on pool threads. Waiting for a launch must therefore keep the test's event loop
 * turning. The last test skips the channel's own sender and writes raw bytes to see what the
 * listener refuses.
 */
#include <gtest/gtest.h>

#include "Core/Platform/SingleInstanceChannel.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtEndian>

namespace {

// Each test's sockets live in a folder of its own; a later launch runs on another thread, since handing
// over blocks until the listener, served by this thread's event loop, answers.
class SingleInstance : public testing::Test {
protected:
    // A full path as the name puts the socket inside the temporary folder, away from an instance
    // really running.
    QString socketName(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    static QFuture<bool> launchHandsOver(const QString& name, const QStringList& arguments) {
        // The channel is created on the thread that uses it, and the name and arguments are copied
        // because the task may outlive this call.
        return QtConcurrent::run([name, arguments] { return SingleInstanceChannel(name).handOver(arguments); });
    }

    static bool result(QFuture<bool> future) {
        // Asking the future for its result straight away would block the thread that has to answer
        // the launch, and neither side could go on. After a timeout the answer is false, without
        // touching the unfinished future.
        EXPECT_TRUE(waitFor([&] { return future.isFinished(); }));
        return future.isFinished() && future.result();
    }

    QTemporaryDir m_folder;
};

TEST_F(SingleInstance, ALaterLaunchHandsItsArgumentsToTheRunningOne) {
    SingleInstanceChannel running(socketName("instance"));
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstanceChannel::argumentsReceived);

    const QStringList arguments{"kelvogit://open?path=/home/me/my%20repo", "", "/path with spaces/ünïcode", "--x"};
    EXPECT_TRUE(result(launchHandsOver(socketName("instance"), arguments)));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received[0][0].toStringList(), arguments) << "every argument as it was, in order";

    EXPECT_TRUE(result(launchHandsOver(socketName("instance"), {})));
    ASSERT_EQ(received.count(), 2);
    EXPECT_TRUE(received[1][0].toStringList().isEmpty()) << "a launch without arguments still raises the window";
}

TEST_F(SingleInstance, NamesAreSeparateAndOnlyOneInstanceListensOnEach) {
    SingleInstanceChannel first(socketName("one"));
    SingleInstanceChannel other(socketName("two"));
    ASSERT_TRUE(first.listen());
    ASSERT_TRUE(other.listen()) << "another name is another instance";
    SingleInstanceChannel second(socketName("one"));
    // The refused attempt must not disturb the socket of the instance already listening, as a
    // careless takeover of a leftover would.
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(first.isListening());

    QSignalSpy firstReceived(&first, &SingleInstanceChannel::argumentsReceived);
    QSignalSpy otherReceived(&other, &SingleInstanceChannel::argumentsReceived);
    EXPECT_TRUE(result(launchHandsOver(socketName("two"), {"b"})));
    EXPECT_EQ(firstReceived.count(), 0);
    EXPECT_EQ(otherReceived.count(), 1);
}

TEST_F(SingleInstance, WithoutARunningInstanceTheLaunchListensItself) {
    // Can run on this thread, since with no listener there is no answer to wait for.
    EXPECT_FALSE(SingleInstanceChannel(socketName("none")).handOver({"a"}));

    SingleInstanceChannel launch(socketName("instance"));
    EXPECT_FALSE(launch.handOverOrListen({"a"})) << "nobody took the arguments";
    EXPECT_TRUE(launch.isListening());

    auto later = QtConcurrent::run([name = socketName("instance")] {
        return SingleInstanceChannel(name).handOverOrListen({"b"});
    });
    // Made after the launch has started, yet it misses nothing: the listener handles the message
    // on this thread, whose event loop first turns inside the wait below.
    QSignalSpy received(&launch, &SingleInstanceChannel::argumentsReceived);
    EXPECT_TRUE(result(later));
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstance, ASocketLeftByADeadInstanceIsTakenOver) {
    // A plain file at the socket's path stands for the leftover: something occupies the name, but
    // nobody answers there.
    QFile leftover(socketName("instance"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstanceChannel launch(socketName("instance"));
    ASSERT_TRUE(launch.listen());
    QSignalSpy received(&launch, &SingleInstanceChannel::argumentsReceived);
    EXPECT_TRUE(result(launchHandsOver(socketName("instance"), {"a"})));
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstance, MalformedOrOversizedMessagesAreRefused) {
    SingleInstanceChannel running(socketName("instance"));
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstanceChannel::argumentsReceived);

    // A message is a four-byte big-endian length followed by that many bytes of payload.
    const auto header = [](quint32 size) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToBigEndian<quint32>(size, bytes.data());
        return bytes;
    };
    for (const QByteArray& message :
         {header(SingleInstanceChannel::maximumMessageSize + 1), header(3) + "abc" /* no terminating NUL */}) {
        QLocalSocket socket;
        socket.connectToServer(socketName("instance"));
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.flush();
        EXPECT_TRUE(waitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }))
            << "the listener hangs up";
        EXPECT_EQ(socket.bytesAvailable(), 0) << "without answering";
    }
    EXPECT_EQ(received.count(), 0);
}

} // namespace
