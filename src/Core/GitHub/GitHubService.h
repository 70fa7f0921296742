#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Owner and name of a GitHub repository, as a remote URL writes them (letter case kept).
struct GitHubRepoIdentifier {
    QString owner{};
    QString repo{};  // without a ".git" ending

    QString fullName() const { return owner + QLatin1Char('/') + repo; }

    bool operator==(const GitHubRepoIdentifier&) const = default;
};
size_t qHash(const GitHubRepoIdentifier& identifier, size_t seed = 0);

// The GitHub client. It keeps no state; every call stands alone.
class GitHubService {
public:
    // The web host whose remotes are GitHub repositories, lower case.
    static constexpr QStringView host = u"github.com";

    // The repository a remote URL names on GitHub: the https, ssh and git URL forms and the scp-like
    // "user@host:owner/repo" form. The host itself is compared, never a piece of the text, so a look-alike
    // host ("github.com.example.org") or a path that mentions github.com is no GitHub remote. A ".git"
    // ending is dropped, further path pieces are ignored, and fewer than two pieces give none.
    static std::optional<GitHubRepoIdentifier> parseRemote(QStringView remoteURL);
};
