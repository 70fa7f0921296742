#pragma once

#include "UI/Sidebar/RepoSidebarRows.h"

#include <QAbstractListModel>

class WorkspaceStore;

// The sidebar list's rows over the store's active repository. It keeps the content it shows, taken from the
// store when a property it shows changes (a refresh that changed nothing it shows keeps the rows), so
// painting never reads the store. The view state (open folders and remotes) is the sidebar's; reload()
// after changing it.
class RepoSidebarModel final : public QAbstractListModel {
    Q_OBJECT
public:
    RepoSidebarModel(WorkspaceStore& store, const SidebarViewState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const SidebarContent& content() const { return m_content; }
    const SidebarRow& row(int index) const { return m_rows[index]; }
    // The row of a branch row or a remote-branch row's branch.
    const Branch& branch(const SidebarRow& row) const { return RepoSidebarRows::branch(m_content, row); }

    // Takes the store's state again and rebuilds the rows when the content or the view state changed.
    void reload();

    // The sidebar's CI section state for the store's active repository; none when it is not on GitHub.
    static std::optional<SidebarCIState> ciState(const WorkspaceStore& store);

private:
    WorkspaceStore& m_store;
    const SidebarViewState& m_state;
    SidebarContent m_content;
    QList<GitRemote> m_remotes;
    SidebarViewState m_builtState;
    QList<SidebarRow> m_rows;
};
