#pragma once

#include "FakeShell.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

// While it lives, the sessions started run the fake shell of FakeShell.h: SHELL names this test program,
// and the mode and the folder for its files go into the environment the sessions copy. The variables are
// restored afterwards, so no other test starts a fake shell.
class FakeShellEnvironment {
public:
    FakeShellEnvironment() : m_savedShell(qgetenv("SHELL")) {
        EXPECT_TRUE(files.isValid());
        qputenv("SHELL", FakeShell::program().toLocal8Bit());
        qputenv("KELVO_FAKE_SHELL_DIR", files.path().toLocal8Bit());
        setMode("report");
    }

    ~FakeShellEnvironment() {
        qputenv("SHELL", m_savedShell);
        for (const char* name : {"KELVO_FAKE_SHELL_DIR", "KELVO_FAKE_SHELL_MODE", "KELVO_FAKE_SHELL_FOLDER_URL"})
            qunsetenv(name);
    }

    static void setMode(const char* mode) { qputenv("KELVO_FAKE_SHELL_MODE", mode); }

    // The contents of one of the fake shell's files once it exists (empty when it never appears).
    QByteArray fileOnceWritten(const char* name) const {
        const QString path = files.filePath(QString::fromLatin1(name));
        waitFor([&] { return QFileInfo(path).size() > 0; });
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What the shell has been sent so far.
    QByteArray typed() const {
        QFile file(files.filePath(QStringLiteral("typed")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Whether the process is gone and reaped: a zombie still answers a signal test.
    static bool isGone(qint64 processID) { return ::kill(pid_t(processID), 0) == -1 && errno == ESRCH; }

    QTemporaryDir files;

private:
    QByteArray m_savedShell;
};
