#pragma once

#include "Core/Platform/ApplicationCommand.h"
#include "Core/Platform/ApplicationLauncher.h"

// The desktop's own services: applications are started as programs with argument lists (see
// ApplicationCommand.h), the file manager is asked over D-Bus (org.freedesktop.FileManager1) and falls back
// to xdg-open of the folder, a file's default application is the one xdg-open picks, and its text editor
// the one xdg-mime names for plain text. An application
// that is not installed, a program that cannot be started and an xdg-open that fails are reported.
class DesktopApplicationLauncher final : public ApplicationLauncher {
public:
    // Looks programs and applications up in `searchPaths`: this session's folders unless given.
    explicit DesktopApplicationLauncher(ApplicationSearchPaths searchPaths = ApplicationSearchPaths::ofSession());

    void openInApplication(const QString& appName, const QString& path) override;
    void revealInFileManager(const QString& path, FailureReport onProblem = nullptr) override;
    void openWithDefaultApplication(const QString& path) override;
    void openInTextEditor(const QString& path) override;
    ApplicationSearchPaths searchPaths() const override { return m_searchPaths; }

private:
    // Starts the command on its own; a start that fails is reported, naming the application.
    void start(const QString& appName, const ApplicationCommand& command) const;

    ApplicationSearchPaths m_searchPaths;
};
