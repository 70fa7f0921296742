#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFuture>
#include <QThread>

#include <chrono>
#include <functional>
#include <type_traits>

// How long a test waits for what must come. Generous, because a sanitised build running every area at once
// on a loaded machine can take many times its usual time; a wait for what must not come names its own,
// short time.
inline constexpr std::chrono::milliseconds patientWait = std::chrono::seconds(60);

// Spins the event loop until `predicate` holds or `timeout` has passed; answers whether it held. For
// results that arrive through queued signals and continuations on the main thread.
inline bool waitFor(std::function<bool()> predicate, std::chrono::milliseconds timeout = patientWait) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Spins the event loop until `future` has finished and returns its result (nothing for a void future);
// fails the test when it does not finish in time.
template <typename T>
T awaitFuture(QFuture<T> future, std::chrono::milliseconds timeout = patientWait) {
    const bool finished = waitFor([&] { return future.isFinished(); }, timeout);
    EXPECT_TRUE(finished) << "the future did not finish";
    if constexpr (!std::is_void_v<T>) return finished ? future.result() : T();
}
