#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;

// One program on a pseudo-terminal of its own: started in a new session with the terminal as its
// controlling terminal, read without blocking, written to, resized and ended. Reading is bounded per turn
// of the event loop (`readBudget`), so a program that prints without pause never starves the window.
// Ending it (terminate(), destruction) closes the terminal and leaves the process to ChildReaper, which
// hangs it up, kills it when it lingers, and reaps it. Main thread only.
class PseudoTerminalProcess final : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype readBudget = 1 << 20;

    struct Launch {
        QString program;
        QStringList arguments;  // the whole argument vector, argv[0] included
        QStringList environment;  // NAME=value
        QString workingDirectory;
        int rows = 24;
        int columns = 80;
    };

    explicit PseudoTerminalProcess(QObject* parent = nullptr);
    ~PseudoTerminalProcess() override;

    // Ends any running program first. False when no pseudo-terminal could be opened.
    bool start(const Launch& launch);
    bool isRunning() const { return m_processID > 0; }
    pid_t processID() const { return m_processID; }

    void write(QByteArrayView bytes);
    void resize(int rows, int columns);
    // Whether the started program itself, not a job it runs, owns the terminal's foreground.
    bool isProgramInForeground() const;
    // The current folder of the process that owns the terminal's foreground (the program, or the job it
    // runs), as the system reports it; empty when there is none or it cannot be read.
    QString foregroundDirectory() const;
    void terminate();

signals:
    void received(const QByteArray& bytes);
    // The program closed the terminal or exited; the process is being reaped.
    void finished();

private:
    void readAvailable();
    void flushPendingWrites();
    void closeTerminal();

    int m_master = -1;
    pid_t m_processID = 0;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_pendingWrites;
    QByteArray m_readBuffer;
};
