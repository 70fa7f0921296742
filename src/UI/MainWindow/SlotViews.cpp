/*
 * Each builder here allocates one concrete view and returns it as a plain QWidget, so callers can
 * place it without including the view's header. Nothing is cached: a second call builds a second
 * view, and the caller keeps the pointer. The two setters go the other way and cast that pointer
 * back to the class its builder created.
 */
#include "UI/MainWindow/SlotViews.h"

#include "UI/GitLab/GitLabRemoteProjectsView.h"
#include "UI/GitLab/MergeRequestDetailView.h"
#include "UI/GitLab/MergeRequestListView.h"
#include "UI/History/CommitDetailView.h"
#include "UI/History/CommitListView.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/GitHub/GitHubRepositoriesTabView.h"
#include "UI/GitHub/PullRequestDetailView.h"
#include "UI/GitHub/PullRequestListView.h"
#include "UI/Repositories/RepositoriesLibraryView.h"
#include "UI/Settings/SettingsView.h"
#include "UI/Stashes/StashDetailView.h"
#include "UI/Stashes/StashListView.h"
#include "UI/WorkingCopy/WorkingCopyView.h"
#include "UI/Sidebar/RepoSidebarView.h"
#include "UI/Terminal/KelvoBottomDockView.h"

namespace SlotViews {

QWidget* repositoriesLibrary(WorkspaceStore& store, QWidget* parent) { return new RepositoriesLibraryView(store, parent); }

QWidget* repoSidebar(WorkspaceStore& store, QWidget* parent) { return new RepoSidebarView(store, parent); }

QWidget* bottomDock(WorkspaceStore& store, QWidget* parent) { return new KelvoBottomDockView(store, parent); }

QWidget* settings(WorkspaceStore& store, QWidget* parent) { return new SettingsView(store, parent); }

QWidget* workingCopy(WorkspaceStore& store, QWidget* parent) { return new WorkingCopyView(store, parent); }

QWidget* commitList(WorkspaceStore& store, const QString& scopeTitle, QWidget* parent) {
    return new CommitListView(store, scopeTitle, parent);
}

// The static_cast is not checked at run time, so `commitList` must be a non-null pointer that came
// from commitList(); a widget from another builder would be undefined behaviour.
void setCommitListScopeTitle(QWidget* commitList, const QString& scopeTitle) {
    static_cast<CommitListView*>(commitList)->setScopeTitle(scopeTitle);
}

QWidget* stashList(WorkspaceStore& store, QWidget* parent) {
    return new StashListView(store, parent);
}

QWidget* pullRequestList(WorkspaceStore& store, QWidget* parent) { return new PullRequestListView(store, parent); }

QWidget* mergeRequestList(WorkspaceStore& store, QWidget* parent) { return new MergeRequestListView(store, parent); }

QWidget* githubRemoteRepositoriesContent(WorkspaceStore& store, QWidget* parent) {
    return new GitHubRepositoriesTabView(store, parent);
}

QWidget* gitlabRemoteProjectsContent(WorkspaceStore& store, QWidget* parent) {
    return new GitLabRemoteProjectsView(store, parent);
}

// An empty `file` is passed on like any other, so the view can be built before a file is chosen.
// The source is given only here: setDiffViewFile() changes the file and leaves the source alone.
QWidget* diffView(WorkspaceStore& store, const std::optional<FileChange>& file, DiffSource source, QWidget* parent) {
    return new DiffView(store, file, source, parent);
}

// The same unchecked cast applies: only a live widget from diffView() may be passed.
void setDiffViewFile(QWidget* diffView, const std::optional<FileChange>& file) {
    static_cast<DiffView*>(diffView)->setFile(file);
}

QWidget* commitDetail(WorkspaceStore& store, QWidget* parent) {
    return new CommitDetailView(store, parent);
}

QWidget* stashDetail(WorkspaceStore& store, QWidget* parent) {
    return new StashDetailView(store, parent);
}

QWidget* pullRequestDetail(WorkspaceStore& store, QWidget* parent) { return new PullRequestDetailView(store, parent); }

QWidget* mergeRequestDetail(WorkspaceStore& store, QWidget* parent) {
    return new MergeRequestDetailView(store, parent);
}

}
