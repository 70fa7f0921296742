#pragma once

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

// Runs blocking `work` on `pool` and returns the future of its result. An exception thrown by `work`
// reaches the future's failure handlers as itself, so `.onFailed(context, [](const GitCLIError&) {...})`
// catches a GitCLIError (QtConcurrent::run alone would wrap every exception that is not a QException).
template <typename Work>
auto runInBackground(QThreadPool& pool, Work work) -> QFuture<std::invoke_result_t<Work>> {
    using Result = std::invoke_result_t<Work>;
    return QtConcurrent::run(&pool, [work = std::move(work)](QPromise<Result>& promise) mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                promise.addResult(work());
            }
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

// Done when both are.
inline QFuture<void> bothDone(QFuture<void> one, QFuture<void> other) {
    QList<QFuture<void>> both{std::move(one), std::move(other)};
    return QtFuture::whenAll(both.begin(), both.end()).then([](const QList<QFuture<void>>&) {});
}

// Lets `value` go on `pool`: a diff's hunks or a table of a large file take long enough to free that the
// main thread would miss frames. A value still shared elsewhere only drops its count there, and whoever
// lets go of it last frees it.
template <typename Value>
void freeOffMainThread(QThreadPool& pool, Value&& value) {
    auto held = std::make_shared<std::decay_t<Value>>(std::forward<Value>(value));
    pool.start([held = std::move(held)]() mutable { held.reset(); });
}
