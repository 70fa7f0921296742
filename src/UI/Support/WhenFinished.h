#pragma once

#include <QFutureWatcher>
#include <QObject>

#include <optional>
#include <type_traits>
#include <utility>

// The one way a view waits on a future. A continuation with a context object (`.then(view, …)`) asserts in
// Qt 6.4 when that object is gone before the future ends, and `QtFuture::Launch::Sync` runs on whichever
// thread ends the future; here the watcher belongs to `owner`, so a view closed while its work runs is never
// called back, and the callback always runs on the main thread.
namespace WhenFinishedDetail {

// No error type is caught by name: a failed future calls neither callback.
struct NoError {};

template <typename Error, typename T, typename Done, typename Failed>
void watch(QObject* owner, QFuture<T> future, Done done, Failed failed) {
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, owner,
                     [watcher, done = std::move(done), failed = std::move(failed)]() mutable {
                         watcher->deleteLater();
                         QFuture<T> ended = watcher->future();
                         // An exception never leaves the slot: the event loop cannot carry it.
                         try {
                             ended.waitForFinished();  // rethrows what the work threw
                         } catch (const Error& error) {
                             if constexpr (!std::is_same_v<Error, NoError>) failed(error);
                             return;
                         } catch (...) {
                             return;
                         }
                         if constexpr (std::is_void_v<T>) {
                             if (!ended.isCanceled()) done();
                         } else {
                             if (ended.resultCount() > 0) done(ended.result());
                         }
                     });
    watcher->setFuture(std::move(future));
}

}  // namespace WhenFinishedDetail

// Runs `done` (with the future's result, if it has one) once the future has finished, unless `owner` has been
// destroyed by then. A future that was cancelled or threw calls nothing.
template <typename T, typename Done>
void whenFinished(QObject* owner, QFuture<T> future, Done done) {
    WhenFinishedDetail::watch<WhenFinishedDetail::NoError>(owner, std::move(future), std::move(done), [](const auto&) {});
}

// As above; when the work threw an `Error`, `failed` gets it in place of `done`.
template <typename Error, typename T, typename Done, typename Failed>
void whenFinished(QObject* owner, QFuture<T> future, Done done, Failed failed) {
    WhenFinishedDetail::watch<Error>(owner, std::move(future), std::move(done), std::move(failed));
}
