#pragma once

#include <QFutureWatcher>
#include <QObject>

#include <utility>

// Runs `done` with the future's result on the main thread once it has finished, unless `owner` has been
// destroyed by then: a sheet closed while its store operation runs is never called back. (A continuation
// with a context object asserts in Qt 6.4 when that object is gone first.)
template <typename T, typename Done>
void whenFinished(QObject* owner, QFuture<T> future, Done done) {
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, owner, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        if constexpr (std::is_void_v<T>)
            done();
        else
            done(watcher->result());
    });
    watcher->setFuture(std::move(future));
}
