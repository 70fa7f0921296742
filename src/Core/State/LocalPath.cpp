/*
 * Converts paths between the "~" form and the full form by comparing text with the home folder's
 * path; only resolving links looks at the file system.
 */
#include "Core/State/LocalPath.h"

#include <QDir>
#include <QFileInfo>

QString expandedLocalPath(const QString& storedPath) {
    if (storedPath == u"~") return QDir::homePath();
    if (storedPath.startsWith(u"~/")) return QDir::homePath() + storedPath.mid(1);
    return storedPath;
}

QString abbreviatedLocalPath(const QString& path) {
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == u"/") return path;
    if (path == home) return QStringLiteral("~");
    // The slash must follow the home path directly: with home /home/me, /home/me/x becomes ~/x,
    // while /home/media/x stays as it is.
    if (path.startsWith(home) && path.size() > home.size() && path.at(home.size()) == u'/')
        return u'~' + path.mid(home.size());
    return path;
}

QString standardisedLocalPath(const QString& storedPath) { return QDir::cleanPath(expandedLocalPath(storedPath)); }

QString linkResolvedPath(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}
