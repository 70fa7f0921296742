#pragma once

#include "Core/Library/AutoGroupProposal.h"

#include <QAbstractListModel>
#include <QList>

// The rows of the auto-group sheet: each proposal with the name it shows (as typed, or proposed) and
// whether it is selected or being renamed. The sheet hands over a new list whenever its state changes.
class AutoGroupRepositoriesSheetModel final : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        AutoGroupProposal proposal{};
        QString shownName{};
        bool isSelected = false;
        bool isEditing = false;
        bool showsExistingFolderBadge = false;
    };

    // The edited name, for the row's editor.
    static constexpr int shownNameRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    // Takes the new rows. When they are the same proposals in the same editing state only their painting
    // changes, so an open rename field stays as it is; otherwise the list is rebuilt. Whether it was.
    bool setRows(QList<Row> rows);
    const Row& row(int index) const { return m_rows.at(index); }
    int rowOf(const QString& proposalID) const;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Row> m_rows;
};

// The names under a proposal: the first seven, joined with ", ", and past seven the count of the others
// (" +N more"), kept apart so that a cut takes names, never the count.
struct ProposalMembers {
    QString names;
    QString more;
};
ProposalMembers proposalMembers(const AutoGroupProposal& proposal);
