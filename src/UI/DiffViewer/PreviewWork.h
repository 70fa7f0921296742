#pragma once

#include "Core/State/BackgroundWork.h"
#include "UI/Support/WhenFinished.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

// The pool that previews of a repository's files decode and parse on, off the main thread. Two threads: a
// comparison's two sides at once, and never more than two budgets (PreviewBudget) held at a time.
QThreadPool& previewThreadPool();

// Tells work under way whether it is still wanted, so that a long decode can end early rather than hold a
// pool thread the next preview waits for. A default one is never stopped.
class PreviewWorkStop {
public:
    PreviewWorkStop() = default;
    PreviewWorkStop(std::shared_ptr<const std::atomic<quint64>> latest, quint64 ticket)
        : m_latest(std::move(latest)), m_ticket(ticket) {}
    bool isRequested() const { return m_latest && m_latest->load() != m_ticket; }

private:
    std::shared_ptr<const std::atomic<quint64>> m_latest;
    quint64 m_ticket = 0;
};

// Lets `value` go on the preview pool (see BackgroundWork.h).
template <typename Value>
void freeOffMainThread(Value&& value) {
    freeOffMainThread(previewThreadPool(), std::forward<Value>(value));
}

// The latest piece of preview work of one slot of a view (one side of a comparison, one column). `start`
// runs `work` on the preview pool and hands its result to `done` on the main thread, through whenFinished:
// nothing when the view is gone by then, and nothing when newer work was started in the slot since. Work
// that is overtaken before it begins is skipped; work that takes a PreviewWorkStop learns when it is
// overtaken (or cancelled) while it runs. Keep the slot a member of the view that owns it.
class LatestPreviewWork {
public:
    template <typename Work, typename Done>
    void start(QObject* owner, Work work, Done done) {
        constexpr bool isStoppable = std::is_invocable_v<Work&, const PreviewWorkStop&>;
        using Result = std::conditional_t<isStoppable, std::invoke_result<Work&, const PreviewWorkStop&>,
                                          std::invoke_result<Work&>>::type;
        const quint64 ticket = ++*m_latest;
        m_isWaiting = true;
        QFuture<Result> future = QtConcurrent::run(&previewThreadPool(), [latest = m_latest, ticket,
                                                                          work = std::move(work)]() mutable {
            if (latest->load() != ticket) return Result();
            if constexpr (isStoppable) return work(PreviewWorkStop(latest, ticket));
            else return work();
        });
        whenFinished(owner, std::move(future), [this, ticket, done = std::move(done)](Result result) mutable {
            if (ticket != m_latest->load()) return;
            m_isWaiting = false;
            done(std::move(result));
        });
    }
    // Drops the work under way: its result never arrives.
    void cancel() {
        ++*m_latest;
        m_isWaiting = false;
    }
    // Whether the latest work has not handed its result over yet.
    bool isWaiting() const { return m_isWaiting; }

private:
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
    bool m_isWaiting = false;
};
