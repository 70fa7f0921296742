#include "UI/MainWindow/SlotViews.h"

#include "UI/MainWindow/PlaceholderView.h"
#include "UI/Sidebar/RepoSidebarView.h"

namespace {

QString diffInput(const std::optional<FileChange>& file) {
    return file ? file->path : QStringLiteral("No file");
}

} // namespace

namespace SlotViews {

QWidget* repositoriesLibrary(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("RepositoriesLibraryView", {}, parent);
}

QWidget* repoSidebar(WorkspaceStore& store, QWidget* parent) { return new RepoSidebarView(store, parent); }

QWidget* bottomDock(WorkspaceStore& /*store*/, QWidget* parent) {
    auto* view = new PlaceholderView("KelvoBottomDockView", {}, parent);
    view->setFixedHeight(240);
    return view;
}

QWidget* settings(WorkspaceStore& /*store*/, QWidget* parent) {
    auto* view = new PlaceholderView("SettingsView", {}, parent);
    view->setMinimumSize(600, 420);
    return view;
}

QWidget* workingCopy(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("WorkingCopyView", {}, parent);
}

QWidget* commitList(WorkspaceStore& /*store*/, const QString& scopeTitle, QWidget* parent) {
    return new PlaceholderView("CommitListView", scopeTitle, parent);
}

void setCommitListScopeTitle(QWidget* commitList, const QString& scopeTitle) {
    static_cast<PlaceholderView*>(commitList)->setInput(scopeTitle);
}

QWidget* stashList(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("StashListView", {}, parent);
}

QWidget* pullRequestList(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("PullRequestListView", {}, parent);
}

QWidget* mergeRequestList(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("MergeRequestListView", {}, parent);
}

QWidget* diffView(WorkspaceStore& /*store*/, const std::optional<FileChange>& file, bool /*allowsStagingActions*/,
                  QWidget* parent) {
    return new PlaceholderView("DiffView", diffInput(file), parent);
}

void setDiffViewFile(QWidget* diffView, const std::optional<FileChange>& file) {
    static_cast<PlaceholderView*>(diffView)->setInput(diffInput(file));
}

QWidget* commitDetail(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("CommitDetailView", {}, parent);
}

QWidget* stashDetail(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("StashDetailView", {}, parent);
}

QWidget* pullRequestDetail(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("PullRequestDetailView", {}, parent);
}

QWidget* mergeRequestDetail(WorkspaceStore& /*store*/, QWidget* parent) {
    return new PlaceholderView("MergeRequestDetailView", {}, parent);
}

}
