/*
 * Builds and sends authenticated GitHub API requests and decides which remotes and links belong to
 * GitHub. A typical call assembles a path from encoded pieces, passes it to send(), and gives the
 * returned bytes to the strict JSON readers. Request helpers refuse an unusable path piece or an
 * empty token before anything reaches the network. Remote checks share locateRemote(), so
 * recognizing a repository and accepting a clone address agree on the host. Endpoints come from
 * m_endpoints, while remotes are compared with the fixed host.
 */
#include "Core/GitHub/GitHubService.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubHttp.h"
#include "Core/GitHub/GitHubJsonFields.h"
#include "Core/GitHub/GitHubRecordDecoding.h"

#include <QDir>
#include <QHashFunctions>
#include <QJsonDocument>
#include <QJsonObject>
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
    // Covers both a missing colon (-1) and one at the very start, which leaves no host.
    if (colon <= 0) return std::nullopt;
    const QStringView authority = QStringView(text).left(colon);
    // In "/tmp/a:b" the part before the colon is "/tmp/a", so this is a local path.
    if (authority.contains(u'/')) return std::nullopt;
    // Without "@" the search gives -1, and adding 1 starts at the beginning, so "host:path" works
    // too. Taking the last "@" drops everything up to it as the user part.
    const QStringView host = authority.mid(authority.lastIndexOf(u'@') + 1);
    if (host.isEmpty()) return std::nullopt;
    return RemoteLocation{.host = host.toString().toLower(), .path = text.mid(colon + 1)};
}

}  // namespace

// Equal identifiers must hash alike, so any field mixed in here also has to take part in their
// equality.
size_t qHash(const GitHubRepoIdentifier& identifier, size_t seed) {
    return qHashMulti(seed, identifier.owner, identifier.repo);
}

std::optional<GitHubRepoIdentifier> GitHubService::parseRemote(QStringView remoteURL) {
    const auto located = locateRemote(remoteURL);
    // The comparison is with the whole host, so a longer name that merely contains it does not
    // match.
    if (!located || located->host != host) return std::nullopt;
    QStringView rest = located->path;
    // Only a final ".git" goes: "repo.git/" keeps it, as the path says so.
    if (rest.endsWith(u".git")) rest.chop(4);
    QString owner;
    // Takes the first two non-empty pieces: "/octo/app.git" gives octo and app, and
    // "octo/app/pulls" gives the same pair. A path with one piece, or with nothing before ".git"
    // as in "octo/.git", falls through to nullopt.
    for (const QStringView piece : rest.split(u'/', Qt::SkipEmptyParts)) {
        if (owner.isEmpty()) {
            owner = piece.toString();
            continue;
        }
        return GitHubRepoIdentifier{.owner = owner, .repo = piece.toString()};
    }
    return std::nullopt;
}

// A text without a scheme, built from the fixed host; for an address to open, repositoryPage()
// follows the configured web root.
QString GitHubService::webAddressText(const QString& fullName) {
    return host.toString() + QLatin1Char('/') + fullName;
}

QUrl GitHubService::repositoryPage(const QString& fullName) const {
    QUrl page = m_endpoints.webRoot;
    // setPath() takes decoded text, so a "?" in the name becomes part of the path and cannot start
    // a query. The slash between owner and repository stays a separator.
    page.setPath(QLatin1Char('/') + fullName);
    return page;
}

QUrl GitHubService::newTokenPage() const {
    QUrl page = m_endpoints.webRoot;
    page.setPath(QStringLiteral("/settings/tokens/new"));
    page.setQuery(QStringLiteral("description=KelvoGit&scopes=repo,read:user"));
    return page;
}

bool GitHubService::isAcceptedGitURL(const QString& url) const {
    // Comes first because an absolute path has no host and would fail the remote check below. It
    // applies only where the endpoints allow local repositories.
    if (m_endpoints.acceptsLocalGitURLs && QDir::isAbsolutePath(url)) return true;
    const auto located = locateRemote(url);
    if (!located || located->host != host) return false;
    if (url.contains(QStringLiteral("://"))) {
        const QString scheme = QUrl(url).scheme();
        // Other schemes are refused even on the right host, plain http and git among them. QUrl
        // lowers the scheme, so "HTTPS" matches too.
        return scheme == u"https" || scheme == u"ssh";
    }
    return true;  // the scp-like form is ssh
}

// Accepts https links to any host, not GitHub alone. Strict parsing rejects malformed text instead
// of repairing it, and the host test drops forms such as "https:/page".
bool GitHubService::isOpenableLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

QString GitHubService::pathSegment(const QString& value) {
    // Percent-encoding leaves dots as they are, so ".." would survive it and could climb to
    // another endpoint. An empty piece would leave a double slash and shift the meaning of what
    // follows.
    if (value.isEmpty() || value == u"." || value == u"..")
        throw GitHubError::invalidRequest(QStringLiteral("Refused to ask GitHub for the path piece “%1”.").arg(value));
    // A slash inside the value is encoded too: "feature/x" becomes "feature%2Fx" and stays one
    // piece. The result is pure ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Empty text and dots are allowed here, as they have no special meaning in a query. "&" and "="
// are encoded, so a value cannot add a parameter.
QString GitHubService::queryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString GitHubService::repositoryPath(const QString& owner, const QString& repo) const {
    return QStringLiteral("/repos/") + pathSegment(owner) + QLatin1Char('/') + pathSegment(repo);
}

// The path must begin with a slash and be encoded already, query included. Returns the raw reply
// body, leaving its meaning to the caller.
QByteArray GitHubService::send(const QByteArray& method, const QString& path, const std::optional<QByteArray>& body,
                               const QString& token) const {
    if (token.isEmpty()) throw GitHubError::notAuthenticated();
    QString root = m_endpoints.apiRoot.toString(QUrl::FullyEncoded);
    // Paths bring their own leading slash, so a root ending in one would double it.
    if (root.endsWith(u'/')) root.chop(1);
    // Strict mode refuses a badly encoded path, where the default mode would try to mend it and
    // might ask for something else.
    const QUrl url(root + path, QUrl::StrictMode);
    if (!url.isValid()) throw GitHubError::invalidResponse();

    GitHubHttp::Request request{.method = method, .url = url, .body = body};
    request.headers = {{"Accept", "application/vnd.github+json"},
                       {"X-GitHub-Api-Version", "2022-11-28"},
                       {"Authorization", "Bearer " + token.toUtf8()},
                       {"User-Agent", "KelvoGit/1.0"}};
    // Presence decides, not length: an empty but present body still gets the content type.
    if (body) request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    const GitHubHttp::Response response = GitHubHttp::perform(request);
    GitHubHttp::validate(response);
    return response.body;
}

namespace {

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace

GitHubUser GitHubService::fetchAuthenticatedUser(const QString& token) const {
    return GitHubRecordDecoding::user(GitHubJsonFields::objectDocument(send("GET", QStringLiteral("/user"), {}, token)));
}

QList<GitHubRepository> GitHubService::fetchUserRepositories(const QString& token) const {
    // One page of up to 100, sorted by update, so an account with more gets those GitHub lists
    // first.
    const QByteArray body = send(
        "GET", QStringLiteral("/user/repos?sort=updated&per_page=100&affiliation=owner,collaborator,organization_member"),
        {}, token);
    return GitHubJsonFields::decodeEach<GitHubRepository>(GitHubJsonFields::arrayDocument(body),
                                                          GitHubRecordDecoding::repository);
}

QList<GitHubOrganization> GitHubService::fetchUserOrganizations(const QString& token) const {
    const QByteArray body = send("GET", QStringLiteral("/user/orgs?per_page=50"), {}, token);
    return GitHubJsonFields::decodeEach<GitHubOrganization>(GitHubJsonFields::arrayDocument(body),
                                                            GitHubRecordDecoding::organization);
}

GitHubRepository GitHubService::createRepository(const QString& name, const QString& description, bool isPrivate,
                                                 const std::optional<QString>& organization, bool autoInit,
                                                 const QString& token) const {
    // An empty organization name means the user's own account. Testing for it here also keeps
    // pathSegment() from throwing on the empty text.
    const QString path = organization && !organization->isEmpty()
                             ? QStringLiteral("/orgs/") + pathSegment(*organization) + QStringLiteral("/repos")
                             : QStringLiteral("/user/repos");
    const QJsonObject payload{{"name", name}, {"description", description}, {"private", isPrivate}, {"auto_init", autoInit}};
    // Decoding happens after GitHub has acted, so an undecodable reply throws although the
    // repository may exist. Retrying blindly could then meet a name already taken.
    return GitHubRecordDecoding::repository(GitHubJsonFields::objectDocument(send("POST", path, compact(payload), token)));
}

QList<GitHubPullRequest> GitHubService::fetchPullRequests(const QString& owner, const QString& repo,
                                                          const QString& state, const QString& token) const {
    const QString path = repositoryPath(owner, repo) + QStringLiteral("/pulls?state=") + queryValue(state) +
                         QStringLiteral("&per_page=50");
    return GitHubJsonFields::decodeEach<GitHubPullRequest>(GitHubJsonFields::arrayDocument(send("GET", path, {}, token)),
                                                           GitHubRecordDecoding::pullRequest);
}

QList<GitHubCheckRun> GitHubService::fetchCheckRuns(const QString& owner, const QString& repo, const QString& ref,
                                                    const QString& token) const {
    // The ref may be a branch name with slashes, so it goes in as one encoded piece.
    const QString path = repositoryPath(owner, repo) + QStringLiteral("/commits/") + pathSegment(ref) +
                         QStringLiteral("/check-runs?per_page=50");
    const QJsonObject envelope = GitHubJsonFields::objectDocument(send("GET", path, {}, token));
    return GitHubJsonFields::decodeEach<GitHubCheckRun>(GitHubJsonFields::requiredArray(envelope, "check_runs"),
                                                        GitHubRecordDecoding::checkRun);
}

GitHubPullRequest GitHubService::createPullRequest(const QString& owner, const QString& repo, const QString& title,
                                                   const QString& body, const QString& head, const QString& base,
                                                   bool draft, const QString& token) const {
    const QJsonObject payload{{"title", title}, {"body", body}, {"head", head}, {"base", base}, {"draft", draft}};
    const QByteArray reply = send("POST", repositoryPath(owner, repo) + QStringLiteral("/pulls"), compact(payload), token);
    // As with a new repository, an exception from decoding does not mean that nothing was created.
    return GitHubRecordDecoding::pullRequest(GitHubJsonFields::objectDocument(reply));
}

void GitHubService::mergePullRequest(const QString& owner, const QString& repo, qint64 number,
                                     GitHubMergeMethod method, const QString& token) const {
    const QString path = repositoryPath(owner, repo) + QStringLiteral("/pulls/") + QString::number(number) +
                         QStringLiteral("/merge");
    // The reply is ignored: returning without an exception is the only sign of success, and the
    // merged state has to be fetched afresh.
    send("PUT", path, compact(QJsonObject{{"merge_method", rawValue(method)}}), token);
}
