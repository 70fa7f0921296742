/*
 * Turns the test executable into a small scripted shell while static objects are being
 * initialised, so a process started that way does not reach main(). It puts its terminal into raw
 * mode, does the work of the chosen mode, and then copies its input to a file until the terminal
 * closes. Tests learn what happened by reading the files it leaves in the folder given by the
 * environment. The order matters: raw mode comes before the first file, so a test that has seen
 * "report" or "ready" can send bytes and expect them back unchanged.
 */
#include "FakeShell.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::string path(const char* name) { return std::string(std::getenv("KELVO_FAKE_SHELL_DIR")) + "/" + name; }

void writeFile(const char* name, const std::string& text) {
    if (FILE* file = std::fopen(path(name).c_str(), "w")) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
}

// Reads the arguments from /proc because main()'s argv is not at hand during static
// initialisation. Each argument there ends with a zero byte, so "-sh\0-l\0" becomes "argv0=-sh"
// and "argv1=-l" on two lines.
std::string commandLineReport() {
    std::string report;
    if (FILE* file = std::fopen("/proc/self/cmdline", "r")) {
        int index = 0;
        std::string argument;
        for (int character = std::fgetc(file); character != EOF; character = std::fgetc(file)) {
            if (character != 0) {
                argument += char(character);
                continue;
            }
            report += "argv" + std::to_string(index++) + "=" + argument + "\n";
            argument.clear();
        }
        std::fclose(file);
    }
    return report;
}

void report() {
    std::string text = commandLineReport();
    for (const char* name : {"TERM", "COLORTERM", "TERM_PROGRAM", "LANG"}) {
        const char* value = std::getenv(name);
        text += std::string(name) + "=" + (value ? value : "(unset)") + "\n";
    }
    char folder[4096] = {};
    text += std::string("cwd=") + (getcwd(folder, sizeof folder) ? folder : "?") + "\n";
    writeFile("report", text);
}

void announce() {
    const auto say = [](const char* text) {
        (void)!write(STDOUT_FILENO, text, std::strlen(text));
        usleep(150 * 1000);  // a separate read on the other side
    };
    // The two writes cut the title "  vim  " in the middle of the word; the BEL in the second one
    // ends the sequence.
    say("\x1b]2;  vi");
    say("m  \x07");
    const std::string folder = std::string("\x1b]7;") + std::getenv("KELVO_FAKE_SHELL_FOLDER_URL") + "\x07";
    say(folder.c_str());
}

void startForegroundJob() {
    // Changing the foreground group from a background group raises SIGTTOU, which would stop the
    // caller. The job inherits this setting through fork().
    signal(SIGTTOU, SIG_IGN);
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        for (;;) pause();
    }
    // Parent and job both set the group and hand over the terminal, so the result is the same
    // whichever of them runs first.
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    // Written after the handover, so whoever sees the file knows that the job holds the
    // foreground.
    writeFile("ready", "ready\n");
}

[[noreturn]] void runFakeShell(const char* mode) {
    termios settings{};
    // Raw mode delivers bytes at once, without echo, and leaves a carriage return as "\r" instead
    // of turning it into "\n".
    if (tcgetattr(STDIN_FILENO, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    }
    if (std::strcmp(mode, "report") == 0) report();
    if (std::strcmp(mode, "announce") == 0) announce();
    if (std::strcmp(mode, "foreground-job") == 0) startForegroundJob();
    const int typed = open(path("typed").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    char buffer[256];
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input and a read error both end the process. _exit() skips the static destructors
        // of a program that was not fully initialised.
        if (count <= 0) _exit(0);
        (void)!write(typed, buffer, size_t(count));
    }
}

// Initialising this constant is what starts the shell. Both variables must be set; otherwise it
// becomes false and the tests run as usual.
const bool isFakeShell = [] {
    const char* mode = std::getenv("KELVO_FAKE_SHELL_MODE");
    if (mode && std::getenv("KELVO_FAKE_SHELL_DIR")) runFakeShell(mode);
    return false;
}();

}  // namespace

namespace FakeShell {

QString program() { return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(); }

}  // namespace FakeShell
