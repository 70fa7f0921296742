/*
 * Prefixes paths with git's literal magic, one argument per path, so an empty list yields no
 * pathspecs.
 */
#include "Core/GitEngine/GitPathspec.h"

QString literalPathspec(const QString& path) { return QStringLiteral(":(literal)") + path; }

QStringList literalPathspecs(const QStringList& paths) {
    QStringList pathspecs;
    pathspecs.reserve(paths.size());
    for (const QString& path : paths) pathspecs.append(literalPathspec(path));
    return pathspecs;
}
