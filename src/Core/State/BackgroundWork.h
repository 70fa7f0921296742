#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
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
