#pragma once

#include "Core/State/LoadTickets.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>

// The order in which one repository's snapshots are shown, and who waits for a reload that showed nothing.
//
// Reloads can end in any order. A result is shown when it is newer than what the repository shows (the
// newest may still be running: in a stream of reloads, a build writing files say, each one is overtaken
// before it ends, and waiting for the newest would show nothing until the stream stops). A result older
// than what is shown is dropped, so late results never overwrite newer state.
//
// Whoever waited for a dropped reload (a toast naming the branch, a selection) must still read state at
// least as new as their request: their future ends once a reload that started after it has been shown and
// has ended, or when the newest reload has ended, shown or failed. A future takes one continuation, so each
// waiter gets a promise of its own rather than a share of another reload's future.
class SnapshotOrder {
public:
    void started(const LoadTicket& ticket) {
        Repository& repository = m_repositories[ticket.repositoryID];
        repository.newest = ticket.request;
        repository.newestEnded = false;
    }

    // A snapshot of this request (a full reload or a summary) was written into the repository's record.
    void applied(const LoadTicket& ticket) {
        Repository& repository = m_repositories[ticket.repositoryID];
        repository.applied = std::max(repository.applied, ticket.request);
    }

    // A reload of the repository runs and none of its snapshots has been written into its record yet: what
    // the record holds is not what git says.
    bool isAwaitingFirst(const QUuid& repositoryID) const {
        const auto found = m_repositories.constFind(repositoryID);
        return found != m_repositories.cend() && found->applied == 0 && !found->newestEnded;
    }

    bool isNewerThanApplied(const LoadTicket& ticket) const {
        return ticket.request > m_repositories.value(ticket.repositoryID).applied;
    }

    // A full reload was shown; when it ends, the reloads requested before it are done waiting.
    void shown(const LoadTicket& ticket) { m_repositories[ticket.repositoryID].shownRunning.insert(ticket.request); }

    // For a reload that showed nothing: ends now when a later reload has been shown and has ended, or
    // nothing newer runs; otherwise when one of those happens.
    QFuture<void> waitForNewer(const LoadTicket& ticket) {
        Repository& repository = m_repositories[ticket.repositoryID];
        if (repository.newest <= ticket.request || repository.newestEnded || repository.shownAndEnded > ticket.request)
            return QtFuture::makeReadyFuture();
        auto waiter = std::make_shared<QPromise<void>>();
        waiter->start();
        repository.waiting.append({ticket.request, waiter});
        return waiter->future();
    }

    // A reload ended, shown, dropped or failed.
    void ended(const LoadTicket& ticket) {
        const auto found = m_repositories.find(ticket.repositoryID);
        if (found == m_repositories.end()) return;
        quint64 requestsBefore = 0;
        if (found->shownRunning.remove(ticket.request)) {
            found->shownAndEnded = std::max(found->shownAndEnded, ticket.request);
            requestsBefore = ticket.request;
        }
        if (found->newest == ticket.request) {
            found->newestEnded = true;
            requestsBefore = std::numeric_limits<quint64>::max();
        }
        // Finished once the bookkeeping is settled: a waiter's continuation may start further reloads.
        for (const auto& promise : takeWaitersBefore(*found, requestsBefore)) promise->finish();
    }

private:
    struct Waiter {
        quint64 request = 0;
        std::shared_ptr<QPromise<void>> promise;
    };
    struct Repository {
        quint64 newest = 0;
        bool newestEnded = false;
        quint64 applied = 0;
        quint64 shownAndEnded = 0;
        QSet<quint64> shownRunning;
        QList<Waiter> waiting;
    };

    static QList<std::shared_ptr<QPromise<void>>> takeWaitersBefore(Repository& repository, quint64 request) {
        QList<std::shared_ptr<QPromise<void>>> taken;
        repository.waiting.removeIf([&](const Waiter& waiter) {
            if (waiter.request >= request) return false;
            taken.append(waiter.promise);
            return true;
        });
        return taken;
    }

    QHash<QUuid, Repository> m_repositories;
};
