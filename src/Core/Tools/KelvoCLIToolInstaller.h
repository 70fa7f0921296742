#pragma once

#include <QList>
#include <QString>

#include <optional>

// The `kelvogit` command-line launcher: a bash script that turns its argument into an absolute path,
// percent-encodes it and hands "kelvogit://open?path=<path>" to the application binary that wrote it (to
// the desktop's handler of the link when that binary is gone). Only a regular file that carries the
// script's marker line is ever replaced or removed: never someone else's file, a folder or a link.
namespace KelvoCLIToolInstaller {

struct Location {
    QString path;
    // A folder of the user's own, made when missing. Others are used only when their folder exists and
    // can be written.
    bool isUserLocal = false;
};

struct InstallResult {
    bool success = false;
    QString path;     // empty on failure
    QString message;  // for the user, on success and on failure
};

struct UninstallResult {
    bool removedAny = false;
    QString message;  // says what really happened
};

// "~/.local/bin/kelvogit", then "/usr/local/bin/kelvogit".
QList<Location> preferredPaths();

// The script that runs the application at `applicationBinary` and reports `version` for -v.
QString generateWrapperScript(const QString& version, const QString& applicationBinary);
// The same for this application.
QString generateWrapperScript();

// The first location holding an executable launcher of ours, or none.
std::optional<QString> installedPath(const QList<Location>& locations = preferredPaths());

// Writes `script` (atomically, mode 0755) to the first location that can take it.
InstallResult install(const QString& script, const QList<Location>& locations = preferredPaths());
InstallResult install();

// Removes every launcher of ours from the locations.
UninstallResult uninstall(const QList<Location>& locations = preferredPaths());

}  // namespace KelvoCLIToolInstaller
