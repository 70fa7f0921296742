#pragma once

#include "Core/Models/AnalyticsCIModels.h"
#include "Core/Models/RefModels.h"
#include "UI/Sidebar/SidebarMenuEntry.h"
#include "UI/Sidebar/SidebarRemoteGroups.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class WorkspaceStore;

// What the sidebar's menus do beyond the store: the clipboard, the browser, and the question asked before
// a remote branch is deleted. The sidebar wires them to the desktop; tests record them.
struct SidebarMenuServices {
    std::function<void(const QString& text)> copyText;
    std::function<void(const QUrl& page)> openURL;
    // Asks first and deletes `branch` (a remote-tracking branch) on its server only when the user agrees.
    std::function<void(const Branch& branch)> confirmDeleteRemoteBranch;
};

// The context menus of the sidebar's rows, built from the store's state at the moment they open. No item is
// ever disabled; items that do not apply are left out. Names appear between “ and ”.
namespace SidebarMenus {

// `currentBranch` is the repository's checked-out branch name; `branches` all of its branches, local and
// remote-tracking (the tracking submenu offers the first 25 remote-tracking ones).
QList<SidebarMenuEntry> branchMenu(WorkspaceStore& store, const SidebarMenuServices& services, const Branch& branch,
                                   const QString& currentBranch, const QList<Branch>& branches);
QList<SidebarMenuEntry> remoteBranchMenu(WorkspaceStore& store, const SidebarMenuServices& services,
                                         const QString& remoteName, const Branch& branch,
                                         const QString& currentBranch);
QList<SidebarMenuEntry> remoteGroupMenu(WorkspaceStore& store, const SidebarMenuServices& services,
                                        const RemoteGroup& group);
QList<SidebarMenuEntry> tagMenu(WorkspaceStore& store, const TagItem& tag, const QString& currentBranch);
QList<SidebarMenuEntry> submoduleMenu(WorkspaceStore& store);
// "Open in Browser" is offered for an http or https address only.
QList<SidebarMenuEntry> ciRunMenu(WorkspaceStore& store, const SidebarMenuServices& services,
                                  const CIPipelineRunInfo& run);

// The most remote-tracking branches the tracking submenu lists.
inline constexpr qsizetype trackingBranchLimit = 25;

}
