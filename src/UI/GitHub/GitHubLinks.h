#pragma once

#include <QUrl>

class WorkspaceStore;

// Opens a page in the default browser. Links come from GitHub's replies, so only https opens; a link that
// does not parse, or is no https, does nothing. A browser that will not start is an error toast.
void openGitHubLink(WorkspaceStore& store, const QString& link);
void openGitHubLink(WorkspaceStore& store, const QUrl& link);
