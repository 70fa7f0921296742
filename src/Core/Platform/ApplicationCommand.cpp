#include "Core/Platform/ApplicationCommand.h"

#include "Core/Platform/DesktopEntry.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace {

// Applications of other desktops whose counterpart here has another name.
struct KnownApplication {
    QStringList names;
    bool isTerminal = false;
    QStringList executables;  // in order of preference
    QStringList desktopIDs;   // for installs that bring no executable on PATH (Flatpak)
};

const std::array<KnownApplication, 4>& knownApplications() {
    static const std::array<KnownApplication, 4> applications{{
        {.names = {"Terminal", "iTerm", "iTerm2"},
         .isTerminal = true,
         .executables = {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal",
                         "lxterminal", "kitty", "alacritty", "foot", "xterm"},
         .desktopIDs = {"org.gnome.Terminal", "org.gnome.Console", "org.kde.konsole"}},
        {.names = {"Ghostty"}, .isTerminal = true, .executables = {"ghostty"}, .desktopIDs = {"com.mitchellh.ghostty"}},
        {.names = {"Warp"}, .isTerminal = true, .executables = {"warp-terminal"}, .desktopIDs = {"dev.warp.Warp"}},
        // A merge tool that opens a folder as its version-control comparison.
        {.names = {"Kaleidoscope"}, .executables = {"meld"}, .desktopIDs = {"org.gnome.Meld"}},
    }};
    return applications;
}

const KnownApplication* knownApplication(const QString& appName) {
    for (const KnownApplication& application : knownApplications()) {
        for (const QString& name : application.names) {
            if (name.compare(appName, Qt::CaseInsensitive) == 0) return &application;
        }
    }
    return nullptr;
}

std::optional<ApplicationCommand> desktopEntryCommand(const QString& nameOrID, const QString& path,
                                                      const QString& folder, const QStringList& entryFolders) {
    const auto entry = DesktopEntries::find(nameOrID, entryFolders);
    if (!entry) return std::nullopt;
    const auto commandLine = DesktopEntries::commandLine(*entry, path);
    if (!commandLine) return std::nullopt;
    return ApplicationCommand{.program = commandLine->first(), .arguments = commandLine->mid(1), .workingDirectory = folder};
}

}  // namespace

ApplicationSearchPaths ApplicationSearchPaths::ofSession() {
    return ApplicationSearchPaths{.desktopEntryFolders = DesktopEntries::searchFolders()};
}

std::optional<ApplicationCommand> applicationCommand(const QString& appName, const QString& path,
                                                     const ApplicationSearchPaths& searchPaths) {
    const QFileInfo target(path);
    const QString folder = target.isDir() ? target.absoluteFilePath() : target.absolutePath();

    if (const KnownApplication* known = knownApplication(appName)) {
        for (const QString& executable : known->executables) {
            const QString program = QStandardPaths::findExecutable(executable, searchPaths.executableFolders);
            if (program.isEmpty()) continue;
            return ApplicationCommand{.program = program,
                                      .arguments = known->isTerminal ? QStringList() : QStringList{target.absoluteFilePath()},
                                      .workingDirectory = folder};
        }
        for (const QString& id : known->desktopIDs) {
            if (auto command = desktopEntryCommand(id, target.absoluteFilePath(), folder, searchPaths.desktopEntryFolders))
                return command;
        }
    }
    return desktopEntryCommand(appName, target.absoluteFilePath(), folder, searchPaths.desktopEntryFolders);
}
