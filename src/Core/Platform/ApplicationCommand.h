#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How an application is started on this desktop to open a file or folder: a program with an argument list
// (never a shell command line) and the folder it starts in.
struct ApplicationCommand {
    QString program{};
    QStringList arguments{};
    QString workingDirectory{};

    bool operator==(const ApplicationCommand&) const = default;
};

// Where applications are looked for.
struct ApplicationSearchPaths {
    QStringList executableFolders{};    // empty: the folders of PATH
    QStringList desktopEntryFolders{};  // the XDG application folders, most important first

    // The folders of this session's environment.
    static ApplicationSearchPaths ofSession();
};

// The command that opens the absolute `path` in the application people know as `appName`, or none when it
// is not installed. Application names of other desktops that people pick in the settings ("Terminal",
// "iTerm2", "Kaleidoscope", "Visual Studio Code", ...) map to the programs that do the same job here,
// found on the executable folders or as desktop entries; any other name is looked up among the desktop
// entries by id or Name. Only applications are started: a name is never run as a program of its own.
// Terminals start in the folder (the file's folder for a file) and take no path; other applications get
// the path as their argument and start in its folder.
std::optional<ApplicationCommand> applicationCommand(const QString& appName, const QString& path,
                                                     const ApplicationSearchPaths& searchPaths);
