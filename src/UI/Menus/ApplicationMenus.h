#pragma once

// The menu bar of the main window: File, View, Repository and Help. The menus keep no state: every item
// sets a store property, calls one store operation, opens a window of the shell (About, Settings) or hands
// over to one of the services below.

#include <QMainWindow>
#include <QString>

#include <functional>

class KelvoUpdaterController;
class WorkspaceStore;

// What the command-line launcher installer reports.
struct CommandLineToolInstallation {
    bool succeeded = false;
    QString installedPath;
    QString message;  // describes the success or the failure, for the user

    bool operator==(const CommandLineToolInstallation&) const = default;
};

// The windows and tools the menus reach outside the store. A function left empty disables its item.
struct ApplicationMenuServices {
    std::function<void()> showSettings;
    // The sidebar column of the workspace.
    std::function<bool()> isSidebarVisible;
    std::function<void(bool)> setSidebarVisible;
    std::function<CommandLineToolInstallation()> installCommandLineTool;
    // The update wrapper "Check for Updates…" follows: the application's shared one when none is given.
    KelvoUpdaterController* updater = nullptr;
};

namespace ApplicationMenus {

// Gives `window` a new menu bar with every menu. The actions read `store` when they are chosen.
void install(QMainWindow& window, WorkspaceStore& store, ApplicationMenuServices services);

}  // namespace ApplicationMenus
