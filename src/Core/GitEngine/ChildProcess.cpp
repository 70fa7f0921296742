#include "Core/GitEngine/ChildProcess.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildProcess {
namespace {

QString systemErrorText(int error) {
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));  // the GNU form returns the text
}

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~FileDescriptor() { close(); }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};

// Pipes are close-on-exec so that a program started by a concurrent run never inherits them: an end
// held by a stranger would keep our reads from ever seeing the end of the stream.
std::optional<Pipe> makePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    return Pipe{FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

void makeNonBlocking(const FileDescriptor& fd) { ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK); }

int exitStatusFrom(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return exitStatusFrom(status);
}

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end this process. While a run
// feeds standard input the signal is blocked on this thread (the kernel sends it to the writing thread
// only) and a pending one is consumed afterwards, so the write just fails with EPIPE.
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigset_t pipeOnly;
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeOnly, &m_previousMask);
    }
    ~SigpipeBlock() {
        if (!sigismember(&m_previousMask, SIGPIPE)) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE)) {
                sigset_t pipeOnly;
                sigemptyset(&pipeOnly);
                sigaddset(&pipeOnly, SIGPIPE);
                const timespec noWait{0, 0};
                while (::sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {}
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

private:
    sigset_t m_previousMask;
};

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // A session of its own (no controlling terminal), no blocked signalSet inherited from this
        // thread, and every signal back at its default, so an ignored SIGPIPE here does not leak in.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        sigset_t signalSet;
        sigemptyset(&signalSet);
        posix_spawnattr_setsigmask(&attributes, &signalSet);
        sigfillset(&signalSet);
        posix_spawnattr_setsigdefault(&attributes, &signalSet);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Null-terminated pointer arrays over byte strings that outlive them.
std::vector<char*> pointerArray(QList<QByteArray>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (QByteArray& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// One run after the launch: the parent's ends of the pipes and what has been read so far.
class Drain {
public:
    Drain(pid_t pid, FileDescriptor output, FileDescriptor error, FileDescriptor input,
          QByteArrayView standardInput, std::optional<qsizetype> outputLimit, std::optional<qsizetype> lineLimit,
          const OutputHandler& onOutput)
        : m_pid(pid), m_onOutput(onOutput), m_input(std::move(input)), m_pendingInput(standardInput),
          m_outputLimit(outputLimit), m_lineLimit(lineLimit) {
        m_streams[0].fd = std::move(output);
        m_streams[1].fd = std::move(error);
        for (auto& stream : m_streams) makeNonBlocking(stream.fd);
        if (m_input.isOpen()) makeNonBlocking(m_input);
        if (m_pendingInput.isEmpty()) m_input.close();
        // Readable once the child has exited. Without pidfd support (old kernels, strict sandboxes)
        // the loop polls with a short time-out and asks waitpid instead.
        m_exitNotifier = FileDescriptor(int(::syscall(SYS_pidfd_open, pid, 0)));
    }

    Finished run() {
        std::optional<int> exitStatus;
        while (m_streams[0].fd.isOpen() || m_streams[1].fd.isOpen()) {
            std::vector<pollfd> watched;
            for (const auto& stream : m_streams)
                if (stream.fd.isOpen()) watched.push_back({stream.fd.get(), POLLIN, 0});
            if (m_input.isOpen()) watched.push_back({m_input.get(), POLLOUT, 0});
            if (m_exitNotifier.isOpen()) watched.push_back({m_exitNotifier.get(), POLLIN, 0});

            const int timeout = m_exitNotifier.isOpen() ? -1 : 10;
            if (::poll(watched.data(), watched.size(), timeout) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            bool childExited = false;
            for (const pollfd& entry : watched) {
                if (entry.revents == 0) continue;
                if (entry.fd == m_exitNotifier.get()) childExited = true;
                else if (entry.fd == m_input.get()) writeInput();
                else readAvailable(entry.fd == m_streams[0].fd.get() ? 0 : 1);
            }
            if (!m_exitNotifier.isOpen()) {
                int status = 0;
                if (::waitpid(m_pid, &status, WNOHANG) == m_pid) exitStatus = exitStatusFrom(status);
            } else if (childExited) {
                exitStatus = waitForExit(m_pid);
            }
            if (exitStatus) {
                // Everything the child wrote is in the pipes now; a descendant that outlived it may keep
                // them open for as long as it likes, so read what is there and stop.
                for (int stream = 0; stream < 2; ++stream)
                    if (m_streams[stream].fd.isOpen()) readAvailable(stream);
                break;
            }
        }
        m_input.close();
        return {exitStatus ? *exitStatus : waitForExit(m_pid), std::move(m_streams[0].data),
                std::move(m_streams[1].data), m_exceededOutputLimit};
    }

private:
    struct Channel {
        FileDescriptor fd;
        QByteArray data;
    };

    void readAvailable(int index) {
        Channel& stream = m_streams[index];
        char buffer[64 * 1024];
        while (true) {
            const ssize_t count = ::read(stream.fd.get(), buffer, sizeof buffer);
            if (count > 0) {
                const QByteArrayView chunk(buffer, count);
                stream.data.append(chunk);
                if (m_onOutput) m_onOutput(index == 0 ? Stream::standardOutput : Stream::standardError, chunk);
                // Both bounds may pass in one chunk: the output ends at the nearer one.
                const bool passesLines = index == 0 && m_lineLimit && passesLineLimit(chunk);
                const bool passesBytes = index == 0 && m_outputLimit && stream.data.size() > *m_outputLimit;
                if (passesBytes) stream.data.truncate(*m_outputLimit);
                if (passesLines || passesBytes) {
                    stopAtOutputLimit();
                    return;
                }
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && errno == EAGAIN) return;
            stream.fd.close();  // end of stream, or an error that ends it
            return;
        }
    }

    // Nothing more is read: the program is killed and both streams are closed, which ends the run once
    // the program has exited.
    void stopAtOutputLimit() {
        m_exceededOutputLimit = true;
        ::kill(m_pid, SIGKILL);
        for (Channel& stream : m_streams) stream.fd.close();
    }

    // Counts the line feeds of the chunk just appended to standard output; at the first one past the limit
    // the output is cut after the last line feed within it.
    bool passesLineLimit(QByteArrayView chunk) {
        const qsizetype chunkStart = m_streams[0].data.size() - chunk.size();
        for (qsizetype at = chunk.indexOf('\n'); at >= 0; at = chunk.indexOf('\n', at + 1)) {
            if (m_lineCount == *m_lineLimit) {
                m_streams[0].data.truncate(m_lineLimitEnd);
                return true;
            }
            ++m_lineCount;
            m_lineLimitEnd = chunkStart + at + 1;
        }
        return false;
    }

    void writeInput() {
        while (!m_pendingInput.isEmpty()) {
            const ssize_t written = ::write(m_input.get(), m_pendingInput.data(), m_pendingInput.size());
            if (written > 0) {
                m_pendingInput = m_pendingInput.sliced(written);
                continue;
            }
            if (written < 0 && errno == EINTR) continue;
            if (written < 0 && errno == EAGAIN) return;
            break;  // the child stopped reading (EPIPE): the rest of the input is not wanted
        }
        m_input.close();  // the end of input tells the child there is no more
    }

    pid_t m_pid;
    const OutputHandler& m_onOutput;
    Channel m_streams[2];
    FileDescriptor m_input;
    QByteArrayView m_pendingInput;
    FileDescriptor m_exitNotifier;
    std::optional<qsizetype> m_outputLimit;
    std::optional<qsizetype> m_lineLimit;
    qsizetype m_lineCount = 0;
    qsizetype m_lineLimitEnd = 0;  // just after the last line feed counted
    bool m_exceededOutputLimit = false;
};

} // namespace

std::variant<Finished, LaunchFailed> run(const Request& request, const OutputHandler& onOutput) {
    auto output = makePipe();
    auto error = makePipe();
    std::optional<Pipe> input;
    if (request.standardInput) input = makePipe();
    if (!output || !error || (request.standardInput && !input)) return LaunchFailed{systemErrorText(errno)};

    SpawnSetup setup;
    if (input) posix_spawn_file_actions_adddup2(&setup.actions, input->readEnd.get(), STDIN_FILENO);
    else posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, output->writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, error->writeEnd.get(), STDERR_FILENO);
    const QByteArray folder = request.workingFolder ? QFile::encodeName(*request.workingFolder) : QByteArray();
    if (request.workingFolder) posix_spawn_file_actions_addchdir_np(&setup.actions, folder.constData());

    const QByteArray program = QFile::encodeName(request.program);
    QList<QByteArray> arguments{program};
    for (const QString& argument : request.arguments) arguments.append(argument.toUtf8());
    QList<QByteArray> environment = request.environment;
    const std::vector<char*> argv = pointerArray(arguments);
    const std::vector<char*> envp = pointerArray(environment);

    pid_t pid = 0;
    const int spawnError =
        ::posix_spawn(&pid, program.constData(), &setup.actions, &setup.attributes, argv.data(), envp.data());
    if (spawnError != 0) return LaunchFailed{systemErrorText(spawnError)};

    // The child holds its own copies now; ours would keep the streams from ever ending.
    output->writeEnd.close();
    error->writeEnd.close();
    FileDescriptor inputWriteEnd;
    if (input) {
        input->readEnd.close();
        inputWriteEnd = std::move(input->writeEnd);
    }

    std::optional<SigpipeBlock> sigpipeBlock;
    if (request.standardInput && !request.standardInput->isEmpty()) sigpipeBlock.emplace();
    const QByteArrayView standardInput = request.standardInput ? QByteArrayView(*request.standardInput) : QByteArrayView();
    return Drain(pid, std::move(output->readEnd), std::move(error->readEnd), std::move(inputWriteEnd), standardInput,
                 request.standardOutputLimit, request.standardOutputLineLimit, onOutput)
        .run();
}

} // namespace ChildProcess
