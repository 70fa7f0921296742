#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// An application's desktop entry (a ".desktop" file of an XDG application folder): how the desktop names
// and starts it.
struct DesktopEntry {
    QString id{};        // the file's path below its application folder, "/" as "-", without ".desktop"
    QString filePath{};
    QString name{};      // the untranslated Name
    QString exec{};      // the Exec value, its string escapes already resolved

    bool operator==(const DesktopEntry&) const = default;
};

namespace DesktopEntries {

// The [Desktop Entry] group of the file at `filePath`, with `id` as given; none when the file cannot be
// read or describes no application that can be started (another Type, Hidden, no Exec).
std::optional<DesktopEntry> read(const QString& filePath, const QString& id);

// The application folders, most important first: $XDG_DATA_HOME/applications, then those of $XDG_DATA_DIRS
// (with the defaults the XDG base directory rules give when a variable is unset).
QStringList searchFolders();

// The first application in `folders` whose id or Name equals `appNameOrID`, ignoring case; an id found in
// an earlier folder hides the same id in later ones.
std::optional<DesktopEntry> find(const QString& appNameOrID, const QStringList& folders);

// The program and arguments that open the local file or folder `path` with `entry`: the Exec value split
// into arguments by its quoting rules, its field codes filled in ("%f" and "%F" with the path, "%u" and
// "%U" with its file URL, "%c" with the name, "%k" with the entry's file) and the others dropped. None when
// the value cannot be split (an unclosed quote) or is empty. When Exec takes no file, the path is not passed.
std::optional<QStringList> commandLine(const DesktopEntry& entry, const QString& path);

}  // namespace DesktopEntries
