#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// The pool on which one operation's git runs that start together (the reads of a snapshot, the
// diffs of a working-copy file) wait for their processes. Its threads only ever wait on one git run each
// and never on other tasks of this pool, so a caller on any other pool can wait for them without
// deadlock. It is sized for waiting, not for computing.
namespace GitRunPool {

QThreadPool& pool();

template <typename Function>
auto start(Function&& function) {
    return QtConcurrent::run(&pool(), std::forward<Function>(function));
}

} // namespace GitRunPool
