#pragma once

#include "Core/Models/AnalyticsCIModels.h"
#include "Core/Models/LibraryModels.h"
#include "UI/Sidebar/SidebarBranchTree.h"
#include "UI/Sidebar/SidebarRemoteGroups.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// The sidebar's own state, which no store property holds: which branch folders and remote groups are open,
// and which branch row a dragged branch hovers. It lasts as long as the sidebar view and is never saved.
struct SidebarViewState {
    QSet<QString> expandedBranchFolders{QStringLiteral("feature"), QStringLiteral("fix"), QStringLiteral("release")};
    QSet<QString> expandedRemotes{QStringLiteral("origin")};
    std::optional<QUuid> hoveredDropBranchID{};
};

// The CI section as the store's state asks for it.
struct SidebarCIState {
    QString title{};  // "CI / CD" or "GitLab CI"
    bool isGitLab = false;
    bool isSignedIn = false;
    bool isLoading = false;
    QList<CIPipelineRunInfo> runs{};

    bool operator==(const SidebarCIState&) const = default;
};

// Everything the sidebar list shows, taken from the store once per change.
struct SidebarContent {
    RepositoryItem repository{};  // the active one, or an empty placeholder
    QList<Branch> rootBranches{};
    QList<BranchFolderGroup> branchFolders{};
    QList<RemoteGroup> remoteGroups{};
    std::optional<SidebarCIState> ci{};  // none: the repository is not on GitHub, so no CI section
    int pullRequestCount = 0;
    bool isAwaitingRepository = false;  // git has not yet answered for the repository just opened
};

// One row of the sidebar list. The list is flat: a folder's or a remote's rows follow it while it is open.
// `group` and `item` index the content's lists (see the kinds).
struct SidebarRow {
    enum class Kind {
        sectionHeader,  // item: the Section
        workspace,      // item: the WorkspaceRow
        ciHint,
        ciLoading,
        ciEmpty,
        ciRun,          // item: the run's index
        branch,         // group: the folder's index, or -1 at the top level; item: index in that list
        branchFolder,   // group
        remoteGroup,    // group
        remoteBranch,   // group, item
        remoteEmpty,    // group: "No fetched branches yet"
        addRemote,
        tag,            // item
        submodule,      // item
    };
    enum class Section { workspace, ci, branches, remotes, tags, submodules };
    enum class WorkspaceRow { workingCopy, history, stashes, pullRequests };

    Kind kind;
    int group = -1;
    int item = -1;

    bool operator==(const SidebarRow&) const = default;
};

namespace RepoSidebarRows {

// The branch tree and the remote groups of `repository`; the CI state and counts stay for the caller.
SidebarContent content(const RepositoryItem& repository, const QList<GitRemote>& remotes);
// The rows, top to bottom: Workspace, CI (when present), Branches, Remotes, Tags and Submodules (when the
// repository has any), with the open folders' and remotes' rows.
QList<SidebarRow> rows(const SidebarContent& content, const SidebarViewState& state);

// The branch of a branch row, the remote-tracking branch of a remote-branch row.
const Branch& branch(const SidebarContent& content, const SidebarRow& row);
// The destination a row selects; none for rows that select nothing.
std::optional<RepoSidebarDestination> destination(const SidebarContent& content, const SidebarRow& row);

}
