#pragma once

#include <QString>
#include <QUuid>

class WorkspaceStore;
struct RepositoryItem;

// Repositories whose folder has gone (an unmounted disk, a folder moved or deleted, also while it is open):
// the store marks them missing (`missingRepositoryIDs`), every list shows them so, and they open only once
// their folder is back.
namespace MissingRepositories {

// Looks at the repository's folder now: marks the repository missing when nothing is there and takes the
// mark away when something is; answers whether it is missing.
bool updateMark(WorkspaceStore& store, const RepositoryItem& repository);
// Marks the repository missing when `isGone`, forgetting what was loaded from its folder, else takes the
// mark away: for a look at the folder made elsewhere (off the main thread).
void setMark(WorkspaceStore& store, const RepositoryItem& repository, bool isGone);

// The error toast that names the missing folder and what the person can do about it.
void showToast(WorkspaceStore& store, const RepositoryItem& repository);

// What a failed refresh of the repository says. A folder that has gone is marked missing and told of the
// moment it is found gone, even when nobody asked (the workspace would otherwise go on showing what was
// there), and again each time the person asks; any other failure is told only to the person who asked.
// Either is told only while that repository is shown.
void reportFailedRefresh(WorkspaceStore& store, const QUuid& repositoryID, bool silent, const QString& failure);

}
