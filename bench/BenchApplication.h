#pragma once

#include "Core/Platform/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

// The application object the widget benchmarks need, made once, offscreen, with a test-mode data folder,
// so no workspace file of the user's is read or written.
inline QApplication& benchApplication() {
    static int argc = 1;
    static char name[] = "kelvo_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    static QApplication app(argc, argv);
    return app;
}

// Removes the workspace file an earlier store of the benchmarks saved. Call it before making a store: a
// store restores the last saved workspace and loads its active repository and library summaries in the
// background, which would run beside the measurement. True, so a member can be initialised with it.
inline bool forgetSavedWorkspace() {
    benchApplication();
    QDir(DataFolder::kelvoDirectory()).removeRecursively();
    return true;
}
