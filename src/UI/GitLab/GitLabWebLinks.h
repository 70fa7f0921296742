#pragma once

#include <QString>

class WorkspaceStore;

// Web pages of the GitLab instance open in the browser only over https on the configured instance's host,
// so an address in a server reply can never open another site, a local file or an application. A page
// that does not qualify opens nothing; a browser that does not start is an error toast.
namespace GitLabWebLinks {

bool isOpenable(const QString& address);
void open(WorkspaceStore& store, const QString& address);

}  // namespace GitLabWebLinks
