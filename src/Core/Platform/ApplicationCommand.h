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

// Where the application people know as `appName` is installed, looked up as applicationCommand() does: the
// path of its program or of its desktop entry; none when it is not installed.
std::optional<QString> applicationLocation(const QString& appName, const ApplicationSearchPaths& searchPaths);

// Of `appNames`, in their order, those this machine starts under that very name: installed, and not the
// name of another desktop's application that only stands for one here ("Kaleidoscope" starts meld, "iTerm2"
// the desktop's terminal). What the pickers and menus offer.
QStringList runnableApplications(const QStringList& appNames, const ApplicationSearchPaths& searchPaths);

// The sentence saying that `appName` is not installed, with what was looked for: the programs and desktop
// entries of a known application, or a desktop entry of that name. The desktop's terminal is not a
// program called "Terminal", so it is named as a kind.
QString notInstalledMessage(const QString& appName);

// The command that opens the file at `path` in the desktop's default text editor (the application xdg-mime
// names for "text/plain"), whatever the file's own type: so a script or a desktop entry is shown as text,
// never run. None when no text editor is set or installed.
std::optional<ApplicationCommand> textEditorCommand(const QString& path, const ApplicationSearchPaths& searchPaths);

// Starts `command` on its own, never waited for: no input, its output to the null device, and detached, so
// the desktop's init process reaps it. False when it could not be started, with the reason in `problem`.
bool startDetached(const ApplicationCommand& command, QString* problem = nullptr);
