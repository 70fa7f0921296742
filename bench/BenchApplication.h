#pragma once

#include <QApplication>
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
