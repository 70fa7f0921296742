#pragma once

#include "Core/Models/DiffSource.h"
#include "Core/Models/WorkingCopyModels.h"

#include <QString>

#include <optional>

class QWidget;
class WorkspaceStore;

// The views that other areas of the application put into the main window and the Settings window, one
// function per slot. The shell builds every slot through these functions and nothing else, so an area's
// real view replaces its PlaceholderView here alone. Every view is built with the store and a parent.
//
// Two slots take input that changes while the view stays (see CentrePaneView and DetailPaneView): the
// commit list's title and the diff view's file. Their setters take the view the builder returned.
namespace SlotViews {

QWidget* repositoriesLibrary(WorkspaceStore& store, QWidget* parent);
// Declares the sidebar column's own width range.
QWidget* repoSidebar(WorkspaceStore& store, QWidget* parent);
// Declares the dock's own height.
QWidget* bottomDock(WorkspaceStore& store, QWidget* parent);
// Declares the Settings window's size.
QWidget* settings(WorkspaceStore& store, QWidget* parent);

// Centre column
QWidget* workingCopy(WorkspaceStore& store, QWidget* parent);
QWidget* commitList(WorkspaceStore& store, const QString& scopeTitle, QWidget* parent);
void setCommitListScopeTitle(QWidget* commitList, const QString& scopeTitle);
QWidget* stashList(WorkspaceStore& store, QWidget* parent);
QWidget* pullRequestList(WorkspaceStore& store, QWidget* parent);
QWidget* mergeRequestList(WorkspaceStore& store, QWidget* parent);

// The library screen's hosting-service tabs: the signed-in account's remote repositories (GitHub) and
// projects (GitLab), shown in the library's content area while its filter selects that service.
QWidget* githubRemoteRepositoriesContent(WorkspaceStore& store, QWidget* parent);
QWidget* gitlabRemoteProjectsContent(WorkspaceStore& store, QWidget* parent);

// Detail column
QWidget* diffView(WorkspaceStore& store, const std::optional<FileChange>& file, DiffSource source, QWidget* parent);
void setDiffViewFile(QWidget* diffView, const std::optional<FileChange>& file);
QWidget* commitDetail(WorkspaceStore& store, QWidget* parent);
QWidget* stashDetail(WorkspaceStore& store, QWidget* parent);
QWidget* pullRequestDetail(WorkspaceStore& store, QWidget* parent);
QWidget* mergeRequestDetail(WorkspaceStore& store, QWidget* parent);

}
