#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

// Runs one program to its end without a shell and collects both of its outputs. The program gets the
// argument vector exactly as given, runs in a session of its own (so nothing it starts can prompt on a
// terminal) and reads standard input from the given bytes or from /dev/null. Standard output and
// standard error are drained together and standard input is written in between, so no amount of
// output or input can deadlock the two processes. Once the program has exited, what is left in the
// pipes is read and the run returns, even when a process it left behind (an ssh control master, say)
// still holds them open. Blocking; safe to call on any number of threads at once.
namespace ChildProcess {

struct Request {
    QString program;                      // absolute path of the executable
    QStringList arguments;                // argv[1...]
    std::optional<QString> workingFolder; // the caller's current folder when absent
    QList<QByteArray> environment;        // the whole environment, "NAME=value" each
    std::optional<QByteArray> standardInput;
    // When set, the program is killed as soon as it has written more than this many bytes to standard
    // output, and no more of it is read.
    std::optional<qsizetype> standardOutputLimit = std::nullopt;
    // When set, likewise as soon as it has written more than this many lines (line feeds) to standard
    // output; standardOutput then ends with the last line feed within the limit.
    std::optional<qsizetype> standardOutputLineLimit = std::nullopt;
};

enum class Stream { standardOutput, standardError };

// Called on the running thread with each chunk as it arrives, in arrival order across both streams.
using OutputHandler = std::function<void(Stream, QByteArrayView)>;

struct Finished {
    int exitStatus = 0;  // the exit code, or 128 + the signal number when a signal ended the program
    QByteArray standardOutput;
    QByteArray standardError;
    bool exceededOutputLimit = false;  // killed at an output limit; standardOutput holds the bytes up to it
};

struct LaunchFailed {
    QString description;  // the system's text for why the program could not start
};

std::variant<Finished, LaunchFailed> run(const Request& request, const OutputHandler& onOutput = {});

} // namespace ChildProcess
