#pragma once

// This test program doubles as the shell that terminal sessions start: with KELVO_FAKE_SHELL_MODE in its
// environment it runs FakeShell.cpp's small shell before any test starts, and exits when its terminal
// hangs up. Modes:
//   "report"         writes its argument vector, terminal variables and folder to <dir>/report;
//   "announce"       prints a window title split over two writes, then an OSC 7 report of
//                    KELVO_FAKE_SHELL_FOLDER_URL;
//   "foreground-job" starts a job that takes the terminal's foreground, then writes <dir>/ready.
// In every mode it then appends what it is sent (the terminal in raw mode) to <dir>/typed.
// <dir> is KELVO_FAKE_SHELL_DIR.

#include <QString>

namespace FakeShell {

QString program();  // this executable

}  // namespace FakeShell
