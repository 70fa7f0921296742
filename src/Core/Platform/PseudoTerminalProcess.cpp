/*
 * Runs a program behind a pseudo-terminal whose master end is non-blocking and driven by two
 * socket notifiers. Output flows from readAvailable() to the received signal; input is queued in
 * m_pendingWrites and drained by flushPendingWrites(), at once or when the terminal accepts more.
 * A master of -1 marks the terminal as closed, and the loops test it again on each pass. Restart,
 * destruction and end of output all go through terminate(), which closes the terminal before
 * handing the process to ChildReaper.
 */
#include "Core/Platform/PseudoTerminalProcess.h"

#include "Core/Platform/ChildReaper.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr qsizetype readChunk = 64 * 1024;

// A NULL-terminated vector of C strings that stays valid while the object lives; built before fork(),
// since the child may not allocate.
class CStringVector {
public:
    explicit CStringVector(const QStringList& strings) {
        m_storage.reserve(strings.size());
        for (const QString& string : strings) m_storage.push_back(string.toLocal8Bit());
        // Pointers are taken only once every string is stored, so growth of the storage cannot
        // invalidate them.
        for (QByteArray& bytes : m_storage) m_pointers.push_back(bytes.data());
        m_pointers.push_back(nullptr);
    }
    char* const* data() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_pointers;
};

winsize windowSize(int rows, int columns) {
    winsize size{};
    // A zero or negative size, as from a view not laid out yet, becomes 1.
    size.ws_row = static_cast<unsigned short>(std::max(1, rows));
    size.ws_col = static_cast<unsigned short>(std::max(1, columns));
    return size;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execInChild(const QByteArray& program, char* const* arguments, char* const* environment,
                              const QByteArray& workingDirectory) {
    // Blocked signals and ignored dispositions survive exec, so both are reset or the program
    // would inherit the application's.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signalNumber : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD}) signal(signalNumber, SIG_DFL);
    // Descriptors 0 to 2 are the terminal; the rest would leak into the program.
    close_range(3, ~0U, 0);
    if (!workingDirectory.isEmpty()) (void)chdir(workingDirectory.constData());
    execve(program.constData(), arguments, environment);
    // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied from
    // the parent. The parent's start() has still returned true and learns of the failure through
    // finished.
    _exit(127);
}

}  // namespace

PseudoTerminalProcess::PseudoTerminalProcess(QObject* parent) : QObject(parent) {}

PseudoTerminalProcess::~PseudoTerminalProcess() { terminate(); }

bool PseudoTerminalProcess::start(const Launch& launch) {
    terminate();
    const QByteArray program = launch.program.toLocal8Bit();
    const QByteArray workingDirectory = launch.workingDirectory.toLocal8Bit();
    CStringVector arguments(launch.arguments);
    CStringVector environment(launch.environment);
    winsize size = windowSize(launch.rows, launch.columns);

    int master = -1;
    const pid_t processID = forkpty(&master, nullptr, nullptr, &size);
    if (processID < 0) return false;
    if (processID == 0) execInChild(program, arguments.data(), environment.data(), workingDirectory);

    // Keeps programs started later from inheriting the master and holding this terminal open.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_processID = processID;
    m_readNotifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PseudoTerminalProcess::readAvailable);
    m_writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, this);
    // A terminal can nearly always take input, so this notifier would fire constantly if left on
    // while nothing is queued.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PseudoTerminalProcess::flushPendingWrites);
    return true;
}

void PseudoTerminalProcess::write(QByteArrayView bytes) {
    if (m_master < 0 || bytes.isEmpty()) return;
    m_pendingWrites.append(bytes);
    flushPendingWrites();
}

void PseudoTerminalProcess::flushPendingWrites() {
    while (m_master >= 0 && !m_pendingWrites.isEmpty()) {
        const ssize_t written = ::write(m_master, m_pendingWrites.constData(), size_t(m_pendingWrites.size()));
        if (written > 0) {
            // A short write keeps the rest: if 4096 of 10000 bytes are taken, 5904 stay queued in
            // order.
            m_pendingWrites.remove(0, written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // the terminal is full (EAGAIN) or gone: wait for it to take more, or drop on close
        }
    }
    if (m_writeNotifier) m_writeNotifier->setEnabled(m_master >= 0 && !m_pendingWrites.isEmpty());
}

void PseudoTerminalProcess::readAvailable() {
    // At 64 KiB a read, 1 MiB allows 16 full reads per call. Output left over makes the notifier
    // fire again on the next turn of the event loop.
    qsizetype budget = readBudget;
    while (m_master >= 0 && budget > 0) {
        m_readBuffer.resize(std::min(readChunk, budget));
        const ssize_t count = ::read(m_master, m_readBuffer.data(), size_t(m_readBuffer.size()));
        if (count > 0) {
            budget -= count;
            m_readBuffer.truncate(count);
            emit received(m_readBuffer);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) return;
        // EOF or EIO: every holder of the terminal's other end has closed it; the program is ending.
        terminate();
        // Sent after terminate(), so a receiver already sees isRunning() as false and can call
        // start() again.
        emit finished();
        return;
    }
}

void PseudoTerminalProcess::resize(int rows, int columns) {
    if (m_master < 0) return;
    const winsize size = windowSize(rows, columns);
    ioctl(m_master, TIOCSWINSZ, &size);
}

bool PseudoTerminalProcess::isProgramInForeground() const {
    // forkpty makes the child leader of its own session and process group, so its id equals its
    // group's id. A shell with job control gives each foreground job another group, and the
    // comparison then fails.
    return m_master >= 0 && m_processID > 0 && tcgetpgrp(m_master) == m_processID;
}

QString PseudoTerminalProcess::foregroundDirectory() const {
    if (m_master < 0 || m_processID <= 0) return {};
    const pid_t foreground = tcgetpgrp(m_master);
    if (foreground <= 0) return {};
    // The group's leader is the process whose id the group carries.
    const QFileInfo link(QStringLiteral("/proc/%1/cwd").arg(foreground));
    const QString folder = link.symLinkTarget();
    // A folder removed under the shell reads as "<path> (deleted)", and no such folder exists.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// Safe to repeat: with the id at 0 nothing is handed to the reaper twice. isRunning() turns false
// here, even if the process is still ending.
void PseudoTerminalProcess::terminate() {
    closeTerminal();
    if (m_processID > 0) ChildReaper::hangUpAndReap(m_processID);
    m_processID = 0;
}

// The notifiers go later: closing may happen inside one of their own signals.
void PseudoTerminalProcess::closeTerminal() {
    for (QSocketNotifier* notifier : {m_readNotifier, m_writeNotifier}) {
        if (!notifier) continue;
        // Disabled before the close below, since the system may reuse the descriptor's number for
        // something else.
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    // Input the old program never took must not reach the next one started on this object.
    m_pendingWrites.clear();
    if (m_master >= 0) ::close(m_master);
    m_master = -1;
}
