/*
 * Recognises which project a git remote names and covers the account side: the signed-in user,
 * their projects and groups, and creating a project. parseRemoteURL produces the
 * GitLabProjectIdentifier that the project calls take, and its encodedPath becomes the project id
 * in their addresses. The account calls start from GitLabTransport::apiBase instead and leave
 * decoding to GitLabRecordDecoding.
 */
#include "Core/GitLab/GitLabService.h"

#include "Core/GitLab/GitLabRecordDecoding.h"
#include "Core/GitLab/GitLabRequestPaths.h"
#include "Core/GitLab/GitLabTransport.h"

#include <QHashFunctions>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Returns a view into the caller's text, which must outlive it. A path made only of slashes ends
// up empty.
QStringView trimmedSlashes(QStringView path) {
    while (path.startsWith(u'/')) path = path.mid(1);
    while (path.endsWith(u'/')) path.chop(1);
    return path;
}

// A project lives under a user or group, so a path without an inner "/" names none:
// "group/project" passes, "project" does not.
std::optional<GitLabProjectIdentifier> identifier(const QString& host, QStringView path) {
    if (!path.contains(u'/')) return std::nullopt;
    return GitLabProjectIdentifier{.host = host, .pathWithNamespace = path.toString()};
}

}  // namespace

// Hashes the same two fields the defaulted operator== compares. Equal identifiers must hash alike,
// so never hash something that equality ignores.
size_t qHash(const GitLabProjectIdentifier& identifier, size_t seed) {
    return qHashMulti(seed, identifier.host, identifier.pathWithNamespace);
}

QString GitLabProjectIdentifier::encodedPath() const { return GitLabRequestPaths::encodedSegment(pathWithNamespace); }

std::optional<GitLabProjectIdentifier> GitLabService::parseRemoteURL(QStringView url, const QString& configuredHost) {
    const QString text = url.trimmed().toString();
    const QString instanceHost = configuredHost.toLower();
    if (text.isEmpty() || instanceHost.isEmpty()) return std::nullopt;

    if (text.startsWith(QStringLiteral("git@")) && text.contains(u':')) {
        const qsizetype colon = text.indexOf(u':');
        const QString host = text.mid(4, colon - 4).toLower();
        if (host != instanceHost) return std::nullopt;
        QStringView path = QStringView(text).mid(colon + 1);
        if (path.endsWith(u".git")) path.chop(4);
        return identifier(host, trimmedSlashes(path));
    }

    const QUrl parsed(text);
    if (!parsed.isValid() || parsed.host().isEmpty()) return std::nullopt;
    const QString host = parsed.host().toLower();
    if (host != instanceHost) return std::nullopt;
    // Decoded because encodedPath encodes again later; an "%2D" left in place would become
    // "%252D". The result needs a variable of its own, since `path` only points into it.
    const QString decodedPath = parsed.path(QUrl::FullyDecoded);
    QStringView path = trimmedSlashes(decodedPath);
    // Slashes are already gone, so "/group/project.git/" gives "group/project".
    if (path.endsWith(u".git")) path.chop(4);
    return identifier(host, path);
}

GitLabUser GitLabService::fetchAuthenticatedUser(const QString& baseURL, const QString& token) {
    return GitLabRecordDecoding::user(
        GitLabTransport::send({.url = GitLabTransport::apiBase(baseURL) + QStringLiteral("/user"), .token = token}));
}

QList<GitLabProject> GitLabService::fetchUserProjects(const QString& baseURL, const QString& token, int perPage) {
    const QString url = GitLabTransport::apiBase(baseURL) +
                        QStringLiteral("/projects?membership=true&order_by=last_activity_at&sort=desc&per_page=%1")
                            .arg(perPage);
    return GitLabRecordDecoding::projects(GitLabTransport::send({.url = url, .token = token}));
}

QList<GitLabGroup> GitLabService::fetchUserGroups(const QString& baseURL, const QString& token) {
    const QString url = GitLabTransport::apiBase(baseURL) + QStringLiteral("/groups?min_access_level=30&per_page=100");
    return GitLabRecordDecoding::groups(GitLabTransport::send({.url = url, .token = token}));
}

GitLabProject GitLabService::createProject(const QString& name, const QString& description, const QString& visibility,
                                           std::optional<qint64> namespaceID, bool initializeWithReadme,
                                           const QString& baseURL, const QString& token) {
    QJsonObject body{{"name", name},
                     {"description", description},
                     {"visibility", visibility},
                     {"initialize_with_readme", initializeWithReadme}};
    // Without a namespace the key is left out altogether, not sent as null or 0, and the server
    // chooses where the project goes.
    if (namespaceID) body.insert(QStringLiteral("namespace_id"), double(*namespaceID));
    return GitLabRecordDecoding::project(GitLabTransport::send({.method = "POST",
                                                                .url = GitLabTransport::apiBase(baseURL) +
                                                                       QStringLiteral("/projects"),
                                                                .token = token,
                                                                .jsonBody = QJsonDocument(body).toJson(
                                                                    QJsonDocument::Compact)}));
}
