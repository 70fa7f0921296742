#pragma once

#include <QString>

// Whether a repository address from a GitLab reply may reach git: https or ssh (URL or "user@host:path"
// form) on the configured instance's host. Anything else (another host, file://, ext::, a text starting
// with "-") is refused, so a reply can never make git run a command or read a local path.
namespace GitLabRepositoryURL {

bool isOnInstance(const QString& address, const QString& configuredHost);
// Tests clone from local bare repositories; this lets file:// addresses through for the test's run.
void setAcceptsLocalFilesForTesting(bool accepts);

}  // namespace GitLabRepositoryURL
