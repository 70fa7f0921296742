#pragma once

#include <QHash>
#include <QUuid>

#include <optional>

// Which repository and which request a load belongs to. A load takes a ticket when it starts and, when
// its result arrives, asks whether the ticket is still current; a late result is dropped, so it never
// overwrites newer state.
struct LoadTicket {
    QUuid repositoryID{};
    quint64 request = 0;

    bool operator==(const LoadTicket&) const = default;
};

// The request counter of one kind of load (the snapshot, a diff, the remote list, ...). Requests are
// counted per repository: a newer request for the same repository makes older tickets stale.
class LoadTickets {
public:
    LoadTicket begin(const QUuid& repositoryID) { return {repositoryID, ++m_latest[repositoryID]}; }

    // No newer request for the ticket's repository has started since.
    bool isLatest(const LoadTicket& ticket) const { return m_latest.value(ticket.repositoryID) == ticket.request; }

    // The latest request, and its repository is still the active one.
    bool isCurrent(const LoadTicket& ticket, const std::optional<QUuid>& activeRepositoryID) const {
        return isLatest(ticket) && activeRepositoryID == ticket.repositoryID;
    }

private:
    QHash<QUuid, quint64> m_latest;
};
