#pragma once

#include "Core/Platform/ApplicationLauncher.h"

// The desktop's own services: applications are started as programs with argument lists (see
// ApplicationCommand.h), the file manager is asked over D-Bus (org.freedesktop.FileManager1) and falls back
// to opening the folder, and a file's default application comes from the desktop's URL handler.
class DesktopApplicationLauncher final : public ApplicationLauncher {
public:
    void openInApplication(const QString& appName, const QString& path) override;
    void revealInFileManager(const QString& path) override;
    void openWithDefaultApplication(const QString& path) override;
    bool openFileInApplication(const QString& appName, const QString& path) override;
    // The tool gets both files as its arguments, the old one first.
    bool compareFilesInApplication(const QString& toolName, const QString& before, const QString& after) override;
};
