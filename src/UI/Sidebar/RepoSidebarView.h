#pragma once

#include "UI/Sidebar/RepoSidebarRows.h"
#include "UI/Sidebar/SidebarMenus.h"

#include <QPointer>
#include <QWidget>

class LogicalFoldersRepoPopover;
class RepoSidebarHeaderView;
class RepoSidebarListView;
class SidebarFooterView;
class SidebarTransferCardView;
class WorkspaceStore;

// The left column of the workspace: the header that opens the repository switcher, the list of the active
// repository (Workspace rows, CI runs, branches, remotes, tags, submodules), the card of its running
// transfer and the footer of tool buttons. Its own state (open folders and remotes, the switcher) lasts
// while the workspace screen is shown and starts afresh after a visit to the library.
class RepoSidebarView final : public QWidget {
    Q_OBJECT
public:
    explicit RepoSidebarView(WorkspaceStore& store, QWidget* parent = nullptr);

    const SidebarViewState& viewState() const { return m_state; }
    bool isRepoPopoverPresented() const;
    LogicalFoldersRepoPopover* popover() const;
    RepoSidebarListView& list() const { return *m_list; }
    void toggleRepoPopover();

private:
    void restartViewState();
    SidebarMenuServices menuServices();
    void confirmDeleteRemoteBranch(const Branch& branch);

    WorkspaceStore& m_store;
    SidebarViewState m_state;
    RepoSidebarHeaderView* m_header;
    RepoSidebarListView* m_list;
    SidebarTransferCardView* m_transferCard;
    SidebarFooterView* m_footer;
    QPointer<LogicalFoldersRepoPopover> m_popover;
};
