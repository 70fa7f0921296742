#pragma once

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <functional>

// Spins the event loop until `predicate` holds or `timeout` has passed; answers whether it held. For
// results that arrive through queued signals and continuations on the main thread.
inline bool waitFor(std::function<bool()> predicate,
                    std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}
