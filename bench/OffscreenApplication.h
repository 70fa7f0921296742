#pragma once

#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>

// The application the view benchmarks paint in: offscreen, with a test-mode data folder, so no workspace
// file of the user's is read or written. Made on first use and kept for the run.
inline void ensureOffscreenApplication() {
    static int argc = 1;
    static char name[] = "kelvo_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    static QApplication application(argc, argv);
}
