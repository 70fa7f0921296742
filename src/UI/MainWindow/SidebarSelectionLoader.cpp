#include "UI/MainWindow/SidebarSelectionLoader.h"

#include "Core/State/WorkspaceStore.h"

SidebarSelectionLoader::SidebarSelectionLoader(WorkspaceStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_lastSelection(store.sidebarSelection()) {
    connect(&m_store, &WorkspaceStore::sidebarSelectionChanged, this, &SidebarSelectionLoader::selectionChanged);
}

void SidebarSelectionLoader::selectionChanged() {
    // An in-place change notifies even when it wrote the same destination back.
    const RepoSidebarDestination selection = m_store.sidebarSelection();
    if (selection == m_lastSelection) return;
    m_lastSelection = selection;
    // A branch's history still loading belongs to the destination just left; it must not set the scope of
    // the one chosen now.
    m_store.discardPendingScopedHistory();
    startLoad(selection);
}

void SidebarSelectionLoader::startLoad(const RepoSidebarDestination& destination) {
    using Kind = RepoSidebarDestination::Kind;
    switch (destination.kind()) {
    case Kind::workingCopy:
        m_store.loadDiffForSelectedWorkingCopyFile();
        return;
    case Kind::historyAll:
        // The whole history shows at once; the selected commit's details follow.
        m_store.setScopedCommits(std::nullopt);
        m_store.loadDetailsForSelectedCommit();
        return;
    case Kind::stashes:
        m_store.loadDetailsForSelectedStash();
        return;
    case Kind::pullRequests:
        m_store.refreshPullRequests(/*silent*/ false);
        return;
    case Kind::mergeRequests:
        m_store.refreshMergeRequests(/*silent*/ false);
        return;
    case Kind::localBranch:
    case Kind::remoteBranch:
    case Kind::tag:
    case Kind::submodule:
        m_store.loadCommitsForSidebarSelection();
        return;
    }
}
