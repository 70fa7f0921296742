#pragma once

#include <QString>

// Hands a file or folder to another application of the desktop. The store talks to this interface only, so
// tests can put a recorder in place of the desktop (DesktopApplicationLauncher is the real one). Nothing is
// reported back: a launch that fails, or an application that is not installed, opens nothing.
class ApplicationLauncher {
public:
    virtual ~ApplicationLauncher() = default;

    // Opens the file or folder at the absolute `path` in the application people know as `appName`
    // ("Terminal", "Visual Studio Code", ...).
    virtual void openInApplication(const QString& appName, const QString& path) = 0;
    // Shows the file manager on the folder holding `path`, with `path` selected.
    virtual void revealInFileManager(const QString& path) = 0;
    // Opens `path` with the application the desktop uses for files of its type.
    virtual void openWithDefaultApplication(const QString& path) = 0;

    // These two answer whether the application was there to start: false when it is not installed (nothing
    // is started then), so the caller can say so. A launcher that does not start programs answers false.
    // Opens the file at the absolute `path` in the application people know as `appName`.
    virtual bool openFileInApplication(const QString& appName, const QString& path);
    // Compares the files `before` and `after` in the diff tool people know as `toolName`.
    virtual bool compareFilesInApplication(const QString& toolName, const QString& before, const QString& after);
};
