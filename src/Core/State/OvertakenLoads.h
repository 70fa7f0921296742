#pragma once

#include "Core/State/LoadTickets.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>

#include <memory>

// A reload overtaken by a newer reload of the same repository drops its own result; whoever waited for it
// (a toast naming the branch, a selection) must still read the state it asked for, so its future ends only
// when the newest reload has ended. A future takes one continuation, so each waiter gets a promise of its
// own rather than a share of the newer reload's future.
class OvertakenLoads {
public:
    void started(const LoadTicket& ticket) { m_newest[ticket.repositoryID] = Newest{ticket.request, false}; }

    // For a reload that showed nothing: waits for the newer reload while one is running, else ends now.
    QFuture<void> waitForNewer(const LoadTicket& ticket) {
        const Newest newest = m_newest.value(ticket.repositoryID);
        if (newest.request <= ticket.request || newest.ended) {
            ended(ticket);
            return QtFuture::makeReadyFuture();
        }
        auto waiter = std::make_shared<QPromise<void>>();
        waiter->start();
        m_waiting[ticket.repositoryID].append(waiter);
        return waiter->future();
    }

    // A reload ended, shown or failed: when it is the newest, the ones it overtook end with it.
    void ended(const LoadTicket& ticket) {
        const auto newest = m_newest.find(ticket.repositoryID);
        if (newest == m_newest.end() || newest->request != ticket.request) return;
        newest->ended = true;
        const QList<std::shared_ptr<QPromise<void>>> waiting = m_waiting.take(ticket.repositoryID);
        for (const auto& waiter : waiting) waiter->finish();
    }

private:
    struct Newest {
        quint64 request = 0;
        bool ended = false;
    };
    QHash<QUuid, Newest> m_newest;
    QHash<QUuid, QList<std::shared_ptr<QPromise<void>>>> m_waiting;
};
