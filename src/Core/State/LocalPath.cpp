#include "Core/State/LocalPath.h"

#include <QDir>

QString expandedLocalPath(const QString& storedPath) {
    if (storedPath == u"~") return QDir::homePath();
    if (storedPath.startsWith(u"~/")) return QDir::homePath() + storedPath.mid(1);
    return storedPath;
}
