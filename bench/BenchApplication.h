#pragma once

#include <QApplication>

// The one application object of the benchmarks that build widgets; they paint offscreen.
inline QApplication& benchApplication() {
    static int argc = 1;
    static char name[] = "kelvo_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}
