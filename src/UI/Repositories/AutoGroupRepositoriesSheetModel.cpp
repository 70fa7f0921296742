/*
 * Holds the sheet's rows for the list view and decides whether a new set of rows needs a full
 * reset or just a repaint. That choice matters because a reset closes an open rename field.
 */
#include "UI/Repositories/AutoGroupRepositoriesSheetModel.h"

#include "UI/Support/PlainToolTip.h"

bool AutoGroupRepositoriesSheetModel::setRows(QList<Row> rows) {
    const bool sameShape = rows.size() == m_rows.size() &&
                           std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), [](const Row& a, const Row& b) {
                               // Name, tick and badge are left out of the comparison, so typing or
                               // ticking takes the repaint path.
                               return a.proposal.id == b.proposal.id && a.isEditing == b.isEditing;
                           });
    if (sameShape) {
        m_rows = std::move(rows);
        // An empty list has no last row to name in the signal.
        if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1));
        return false;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return true;
}

int AutoGroupRepositoriesSheetModel::rowOf(const QString& proposalID) const {
    for (int index = 0; index < m_rows.size(); ++index) {
        if (m_rows[index].proposal.id == proposalID) return index;
    }
    return -1;
}

QVariant AutoGroupRepositoriesSheetModel::data(const QModelIndex& index, int role) const {
    // A stale index past the end yields an empty value.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case shownNameRole:
        return row.shownName;
    case Qt::ToolTipRole:
        return plainToolTip(row.proposal.detail);
    default:
        return {};
    }
}

ProposalMembers proposalMembers(const AutoGroupProposal& proposal) {
    constexpr int shown = 7;
    QStringList names;
    for (const RepositoryItem& repository : proposal.repositories.mid(0, shown)) names.append(repository.name);
    ProposalMembers members{.names = names.join(QStringLiteral(", ")), .more = {}};
    // Nine repositories give seven names and " +2 more"; exactly seven leave this part empty.
    if (proposal.repositories.size() > shown)
        members.more = QStringLiteral(" +%1 more").arg(proposal.repositories.size() - shown);
    return members;
}
