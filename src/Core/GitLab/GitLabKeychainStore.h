#pragma once

#include <QString>

// Where the GitLab instance is configured. The address is read afresh on every use, so a change in the
// settings applies at once.
namespace GitLabKeychainStore {

inline constexpr char baseURLKey[] = "kelvo.gitlab.baseURL";

// The configured instance address: the setting trimmed, less one trailing "/"; the public instance when
// the setting is missing or blank. Any other text is returned as stored.
QString baseURLString();
// The lower-case host of that address; the public host when it does not parse as a URL with a host.
QString configuredHost();

}
