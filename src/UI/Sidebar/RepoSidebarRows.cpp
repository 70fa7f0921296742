/*
 * Flattens a repository into the list of rows the sidebar shows, and maps a row back to its branch
 * or destination. content() groups the branches once, rows() walks that content with the view
 * state, and each row records only a kind and indices. branch() and destination() read those
 * indices again, so they must be given the same content the rows were built from.
 */
#include "UI/Sidebar/RepoSidebarRows.h"

namespace RepoSidebarRows {

// Leaves the CI state, the pull request count and the awaiting flag at their defaults;
// RepoSidebarModel::reload() fills them in afterwards.
SidebarContent content(const RepositoryItem& repository, const QList<GitRemote>& remotes) {
    return SidebarContent{
        .repository = repository,
        .rootBranches = SidebarBranchTree::rootLocalBranches(repository.branches),
        .branchFolders = SidebarBranchTree::groupedLocalBranches(repository.branches),
        .remoteGroups = SidebarRemoteGroups::remoteGroups(repository.branches, remotes),
    };
}

// Even empty content gives eight rows: the Workspace header with its four rows, the branches
// header, and the remotes header with its add row.
QList<SidebarRow> rows(const SidebarContent& content, const SidebarViewState& state) {
    using Kind = SidebarRow::Kind;
    using Section = SidebarRow::Section;
    QList<SidebarRow> rows;
    const auto header = [&](Section section) { rows.append({Kind::sectionHeader, -1, int(section)}); };

    header(Section::workspace);
    // The numbers 0 to 3 are cast back to WorkspaceRow in destination(), so the loop bound and
    // that enum have to change together.
    for (int row = 0; row < 4; ++row) rows.append({Kind::workspace, -1, row});

    if (content.ci) {
        header(Section::ci);
        const SidebarCIState& ci = *content.ci;
        if (!ci.isSignedIn) {
            rows.append({Kind::ciHint});
        } else if (ci.isLoading && ci.runs.isEmpty()) {
            // Loading shows only while there are no runs yet; during a later refresh the known
            // runs stay visible.
            rows.append({Kind::ciLoading});
        } else if (ci.runs.isEmpty()) {
            rows.append({Kind::ciEmpty});
        } else {
            // At most three runs get a row: five runs give three rows, two give two. The explicit
            // qsizetype is needed because std::min() cannot deduce one type from an int and a list
            // size.
            for (int run = 0; run < std::min<qsizetype>(3, ci.runs.size()); ++run) rows.append({Kind::ciRun, -1, run});
        }
    }

    header(Section::branches);
    for (int branch = 0; branch < content.rootBranches.size(); ++branch) rows.append({Kind::branch, -1, branch});
    for (int folder = 0; folder < content.branchFolders.size(); ++folder) {
        rows.append({Kind::branchFolder, folder});
        // A closed folder keeps its own row and skips its branches. With two root branches and one
        // folder of three, the section has 4 rows when closed and 7 when open, header included.
        if (!state.expandedBranchFolders.contains(content.branchFolders[folder].prefix)) continue;
        for (int branch = 0; branch < content.branchFolders[folder].branches.size(); ++branch) {
            rows.append({Kind::branch, folder, branch});
        }
    }

    header(Section::remotes);
    if (content.remoteGroups.isEmpty()) rows.append({Kind::addRemote});
    for (int group = 0; group < content.remoteGroups.size(); ++group) {
        rows.append({Kind::remoteGroup, group});
        const RemoteGroup& remote = content.remoteGroups[group];
        if (!state.expandedRemotes.contains(remote.remoteName)) continue;
        // This placeholder belongs to an open remote only; a closed one without branches shows
        // just its group row.
        if (remote.branches.isEmpty()) rows.append({Kind::remoteEmpty, group});
        for (int branch = 0; branch < remote.branches.size(); ++branch) rows.append({Kind::remoteBranch, group, branch});
    }

    // Unlike branches and remotes, the tag and submodule sections vanish completely, header
    // included, when they are empty.
    if (!content.repository.tags.isEmpty()) {
        header(Section::tags);
        for (int tag = 0; tag < content.repository.tags.size(); ++tag) rows.append({Kind::tag, -1, tag});
    }
    if (!content.repository.submodules.isEmpty()) {
        header(Section::submodules);
        for (int submodule = 0; submodule < content.repository.submodules.size(); ++submodule) {
            rows.append({Kind::submodule, -1, submodule});
        }
    }
    return rows;
}

// Valid only for branch and remote-branch rows. A negative group means a branch outside any
// folder, so {branch, -1, 2} is the third root branch and {branch, 0, 2} the third in the first
// folder. The reference lasts only as long as the content is not replaced.
const Branch& branch(const SidebarContent& content, const SidebarRow& row) {
    if (row.kind == SidebarRow::Kind::remoteBranch) return content.remoteGroups[row.group].branches[row.item];
    return row.group < 0 ? content.rootBranches[row.item] : content.branchFolders[row.group].branches[row.item];
}

// Returning nothing tells the caller that the row is not a place to go to;
// RepoSidebarListView::activate() then handles it by kind.
std::optional<RepoSidebarDestination> destination(const SidebarContent& content, const SidebarRow& row) {
    switch (row.kind) {
    case SidebarRow::Kind::workspace:
        switch (SidebarRow::WorkspaceRow(row.item)) {
        case SidebarRow::WorkspaceRow::workingCopy: return RepoSidebarDestination::workingCopy();
        case SidebarRow::WorkspaceRow::history: return RepoSidebarDestination::historyAll();
        case SidebarRow::WorkspaceRow::stashes: return RepoSidebarDestination::stashes();
        case SidebarRow::WorkspaceRow::pullRequests: return RepoSidebarDestination::pullRequests();
        }
        return std::nullopt;
    case SidebarRow::Kind::branch: return RepoSidebarDestination::localBranch(branch(content, row).id);
    case SidebarRow::Kind::remoteBranch: return RepoSidebarDestination::remoteBranch(branch(content, row).id);
    case SidebarRow::Kind::tag: return RepoSidebarDestination::tag(content.repository.tags[row.item].id);
    case SidebarRow::Kind::submodule:
        return RepoSidebarDestination::submodule(content.repository.submodules[row.item].id);
    default: return std::nullopt;
    }
}

}  // namespace RepoSidebarRows
