#include "Core/GitHub/GitHubService.h"

#include <QHashFunctions>
#include <QUrl>

namespace {

// Where a remote URL points: its host in lower case and the path after it.
struct RemoteLocation {
    QString host;
    QString path;
};

// The host is read from the URL's authority, or from the scp-like form "user@host:path" (whose part before
// the colon holds no "/", or it is a local path), never searched for in the text.
std::optional<RemoteLocation> locateRemote(QStringView remoteURL) {
    const QString text = remoteURL.trimmed().toString();
    if (text.isEmpty()) return std::nullopt;
    if (text.contains(QStringLiteral("://"))) {
        const QUrl url(text);
        if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
        return RemoteLocation{.host = url.host().toLower(), .path = url.path()};
    }
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0) return std::nullopt;
    const QStringView authority = QStringView(text).left(colon);
    if (authority.contains(u'/')) return std::nullopt;
    const QStringView host = authority.mid(authority.lastIndexOf(u'@') + 1);
    if (host.isEmpty()) return std::nullopt;
    return RemoteLocation{.host = host.toString().toLower(), .path = text.mid(colon + 1)};
}

}  // namespace

size_t qHash(const GitHubRepoIdentifier& identifier, size_t seed) {
    return qHashMulti(seed, identifier.owner, identifier.repo);
}

std::optional<GitHubRepoIdentifier> GitHubService::parseRemote(QStringView remoteURL) {
    const auto located = locateRemote(remoteURL);
    if (!located || located->host != host) return std::nullopt;
    QStringView rest = located->path;
    // Only a final ".git" goes: "repo.git/" keeps it, as the path says so.
    if (rest.endsWith(u".git")) rest.chop(4);
    QString owner;
    for (const QStringView piece : rest.split(u'/', Qt::SkipEmptyParts)) {
        if (owner.isEmpty()) {
            owner = piece.toString();
            continue;
        }
        return GitHubRepoIdentifier{.owner = owner, .repo = piece.toString()};
    }
    return std::nullopt;
}
