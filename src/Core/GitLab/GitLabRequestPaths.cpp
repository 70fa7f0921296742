/*
 * Percent-encodes text for request addresses and builds a project's URL from the API base and its
 * encoded path.
 */
#include "Core/GitLab/GitLabRequestPaths.h"

#include "Core/GitLab/GitLabService.h"
#include "Core/GitLab/GitLabTransport.h"

#include <QUrl>

namespace GitLabRequestPaths {

QString encodedSegment(const QString& text) {
    // toPercentEncoding by itself leaves "-", ".", "_" and "~" alone; the third argument has those
    // four encoded too.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral("-._~")));
}

QString encodedQueryValue(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("/"), QByteArrayLiteral("-._~")));
}

QString projectURL(const QString& baseURL, const GitLabProjectIdentifier& project) {
    return GitLabTransport::apiBase(baseURL) + QStringLiteral("/projects/") + project.encodedPath();
}

}  // namespace GitLabRequestPaths
