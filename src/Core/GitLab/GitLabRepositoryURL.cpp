/*
 * Decides whether a repository address points at the configured GitLab host, accepting https and
 * ssh URLs and the scp-like form.
 */
#include "Core/GitLab/GitLabRepositoryURL.h"

#include <QUrl>

#include <atomic>

namespace {

std::atomic<bool> acceptsLocalFiles{false};

}  // namespace

namespace GitLabRepositoryURL {

bool isOnInstance(const QString& address, const QString& configuredHost) {
    // Git would take an address starting with "-" for an option.
    if (address.isEmpty() || address.startsWith(u'-')) return false;
    const QString host = configuredHost.toLower();
    if (!address.contains(QStringLiteral("://"))) {
        // "git@host:group/project.git": the host is what lies between "@" and the first ":".
        const qsizetype at = address.indexOf(u'@');
        const qsizetype colon = address.indexOf(u':');
        // For "git@host:group/p.git", at is 3 and colon is 8, so mid(4, 4) gives "host". An empty
        // user or host is refused, as is a "/" before the colon, which marks a path.
        if (at <= 0 || colon <= at + 1 || address.left(colon).contains(u'/')) return false;
        return address.mid(at + 1, colon - at - 1).toLower() == host;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) return false;
    if (acceptsLocalFiles && url.scheme() == u"file") return true;
    return (url.scheme() == u"https" || url.scheme() == u"ssh") && url.host().toLower() == host;
}

void setAcceptsLocalFilesForTesting(bool accepts) { acceptsLocalFiles = accepts; }

}  // namespace GitLabRepositoryURL
