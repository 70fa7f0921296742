#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The GitLab project a remote URL names.
struct GitLabProjectIdentifier {
    QString host{};               // lower case
    QString pathWithNamespace{};  // "group/sub/project": no "/" at either end, no ".git", letter case kept

    bool operator==(const GitLabProjectIdentifier&) const = default;
};
size_t qHash(const GitLabProjectIdentifier& identifier, size_t seed = 0);

// The GitLab client. It keeps no state; every call stands alone.
class GitLabService {
public:
    // The public instance, the default when no other one is configured.
    static constexpr QStringView publicHost = u"gitlab.com";
    static constexpr QStringView publicInstanceURL = u"https://gitlab.com";

    // The project of a remote in the short form "git@host:path" or any URL with a host. The host is
    // accepted when it is the public one, `configuredHost`, or holds "gitlab"; the path must hold a "/".
    // The short form drops ".git" before trimming slashes, the URL form after, as git remotes write them.
    static std::optional<GitLabProjectIdentifier> parseRemoteURL(QStringView url, const QString& configuredHost);
};
