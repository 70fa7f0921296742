#include "Core/GitLab/GitLabService.h"

#include <QHashFunctions>
#include <QUrl>

namespace {

bool isAcceptedHost(const QString& host, const QString& configuredHost) {
    return host == GitLabService::publicHost || host == configuredHost.toLower() ||
           host.contains(QStringLiteral("gitlab"));
}

QStringView trimmedSlashes(QStringView path) {
    while (path.startsWith(u'/')) path = path.mid(1);
    while (path.endsWith(u'/')) path.chop(1);
    return path;
}

std::optional<GitLabProjectIdentifier> identifier(const QString& host, QStringView path) {
    if (!path.contains(u'/')) return std::nullopt;
    return GitLabProjectIdentifier{.host = host, .pathWithNamespace = path.toString()};
}

}  // namespace

size_t qHash(const GitLabProjectIdentifier& identifier, size_t seed) {
    return qHashMulti(seed, identifier.host, identifier.pathWithNamespace);
}

std::optional<GitLabProjectIdentifier> GitLabService::parseRemoteURL(QStringView url, const QString& configuredHost) {
    const QString text = url.trimmed().toString();
    if (text.isEmpty()) return std::nullopt;

    if (text.startsWith(QStringLiteral("git@")) && text.contains(u':')) {
        const qsizetype colon = text.indexOf(u':');
        const QString host = text.mid(4, colon - 4).toLower();
        if (!isAcceptedHost(host, configuredHost)) return std::nullopt;
        QStringView path = QStringView(text).mid(colon + 1);
        if (path.endsWith(u".git")) path.chop(4);
        return identifier(host, trimmedSlashes(path));
    }

    const QUrl parsed(text);
    if (!parsed.isValid() || parsed.host().isEmpty()) return std::nullopt;
    const QString host = parsed.host().toLower();
    if (!isAcceptedHost(host, configuredHost)) return std::nullopt;
    const QString decodedPath = parsed.path(QUrl::FullyDecoded);
    QStringView path = trimmedSlashes(decodedPath);
    if (path.endsWith(u".git")) path.chop(4);
    return identifier(host, path);
}
