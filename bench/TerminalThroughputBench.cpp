// A flood of output through an embedded terminal session: `yes | head -1000000` (2 MB in a million lines),
// timed until the session has taken it all in (read, parsed, scrolled into its bounded scrollback),
// against the same command drained by a bare pseudo-terminal reader that throws the bytes away.

#include "UI/Terminal/KelvoTerminalSession.h"

#include "ReportingErrors.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A "shell" that prints the flood and exits: sessions start their shell with "-l", which it ignores.
QString floodScript(const QTemporaryDir& folder) {
    const QString path = folder.filePath("flood.sh");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return {};
    script.write("#!/bin/sh\nyes | head -1000000\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

double sessionSeconds(const QString& script) {
    qputenv("SHELL", script.toLocal8Bit());
    KelvoTerminalSession session(QDir::tempPath(), 12);
    QElapsedTimer timer;
    timer.start();
    session.startProcess();
    while (session.isRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return timer.nsecsElapsed() / 1e9;
}

double barePseudoTerminalSeconds(const QString& script) {
    QElapsedTimer timer;
    timer.start();
    int master = -1;
    winsize size{.ws_row = 14, .ws_col = 100, .ws_xpixel = 0, .ws_ypixel = 0};
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        const QByteArray program = script.toLocal8Bit();
        execl(program.constData(), program.constData(), "-l", static_cast<char*>(nullptr));
        _exit(127);
    }
    char buffer[64 * 1024];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
    close(master);
    waitpid(child, nullptr, 0);
    return timer.nsecsElapsed() / 1e9;
}

void BM_TerminalSessionFlood(benchmark::State& state) {
    QTemporaryDir folder;
    const QString script = floodScript(folder);
    const QByteArray savedShell = qgetenv("SHELL");
    double session = 0;
    double bare = 0;
    for (auto _ : state) {
        bare += barePseudoTerminalSeconds(script);
        const double seconds = sessionSeconds(script);
        session += seconds;
        state.SetIterationTime(seconds);
    }
    qputenv("SHELL", savedShell);
    state.counters["bare_pty_ms"] = benchmark::Counter(bare * 1000 / double(state.iterations()));
    state.counters["ratio_to_bare_pty"] = benchmark::Counter(session / bare);
}

}  // namespace

BENCHMARK_REPORTING_ERRORS(BM_TerminalSessionFlood)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
