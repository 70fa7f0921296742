#include "Core/Platform/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace DataFolder {

QString applicationSupportDirectory() {
    // GenericDataLocation is the user's data folder itself (~/.local/share), not one named after the
    // application, so "KelvoGit/" below it is the only folder that carries our name.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!location.isEmpty()) return location;
    return QDir::home().filePath(".local/share");
}

QString kelvoDirectory() {
    return QDir(applicationSupportDirectory()).filePath("KelvoGit");
}

} // namespace DataFolder
