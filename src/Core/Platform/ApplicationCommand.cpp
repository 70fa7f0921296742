/*
 * Turns an application name and a path into a command that can be started, or into a message
 * saying what was looked for. Name lookups go through findApplication(), which tries the programs
 * of the built-in table, then its desktop IDs, then a desktop entry matching the name itself.
 * Commands, locations and the list of runnable names share that lookup, so they agree on what is
 * installed. textEditorCommand() takes another route and asks xdg-mime for the default editor.
 * Nothing built here runs until it is passed to startDetached().
 */
#include "Core/Platform/ApplicationCommand.h"

#include "Core/Platform/DesktopEntry.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace {

// Applications known by the names people pick in the settings, with the programs and desktop entries that
// are them (or do their job) here. Detection of installed editors and diff tools reads this table too, so
// what is reported installed is exactly what can be started. Names with no build for this desktop (Xcode,
// Nova, TextEdit, FileMerge, Araxis Merge) are not here and are found only as a desktop entry of that Name.
struct KnownApplication {
    QStringList names;  // the first is this desktop's own name for it; the others are other desktops' names
    bool isTerminal = false;
    QString kind{};     // for an application named by what it is rather than by a program: "terminal"
    QStringList executables;  // in order of preference
    QStringList desktopIDs;   // for installs that bring no executable on PATH (Flatpak)
};

// Built once on first use and kept until the program ends, so pointers into it stay valid.
const std::array<KnownApplication, 10>& knownApplications() {
    static const std::array<KnownApplication, 10> applications{{
        {.names = {"Terminal", "iTerm", "iTerm2"},
         .isTerminal = true,
         .kind = "terminal",
         .executables = {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal",
                         "lxterminal", "kitty", "alacritty", "foot", "xterm"},
         .desktopIDs = {"org.gnome.Terminal", "org.gnome.Console", "org.kde.konsole"}},
        {.names = {"Ghostty"}, .isTerminal = true, .executables = {"ghostty"}, .desktopIDs = {"com.mitchellh.ghostty"}},
        {.names = {"Warp"}, .isTerminal = true, .executables = {"warp-terminal"}, .desktopIDs = {"dev.warp.Warp"}},
        // A merge tool that opens a folder as its version-control comparison.
        {.names = {"Meld", "Kaleidoscope"}, .executables = {"meld"}, .desktopIDs = {"org.gnome.Meld"}},
        {.names = {"Cursor"}, .executables = {"cursor"}, .desktopIDs = {"cursor"}},
        {.names = {"Visual Studio Code"}, .executables = {"code"}, .desktopIDs = {"code", "com.visualstudio.code"}},
        {.names = {"Zed"}, .executables = {"zed", "zeditor"}, .desktopIDs = {"dev.zed.Zed"}},
        {.names = {"Sublime Text"}, .executables = {"subl"}, .desktopIDs = {"sublime_text", "com.sublimetext.three"}},
        {.names = {"Fleet"}, .executables = {"fleet"}, .desktopIDs = {"fleet"}},
        {.names = {"Beyond Compare"}, .executables = {"bcompare"}, .desktopIDs = {"bcompare"}},
    }};
    return applications;
}

// Ignores case and matches other desktops' names too: "iterm2" gives the Terminal record. Null
// only means the name is not in the table; it may still be found as a desktop entry.
const KnownApplication* knownApplication(const QString& appName) {
    for (const KnownApplication& application : knownApplications()) {
        for (const QString& name : application.names) {
            if (name.compare(appName, Qt::CaseInsensitive) == 0) return &application;
        }
    }
    return nullptr;
}

// Where an application was found: its program, or its desktop entry.
struct FoundApplication {
    // Null for a name outside the table, which can then be found only through its entry.
    const KnownApplication* known = nullptr;
    QString program{};
    // Set exactly when `program` is empty; callers test it to tell the two cases apart.
    std::optional<DesktopEntry> entry{};
};

std::optional<FoundApplication> findApplication(const QString& appName, const ApplicationSearchPaths& searchPaths) {
    const KnownApplication* known = knownApplication(appName);
    if (known) {
        for (const QString& executable : known->executables) {
            // An empty folder list makes findExecutable() search PATH. The order of the programs
            // outranks the order of the folders: an earlier program in the last folder wins over a
            // later one in the first.
            const QString program = QStandardPaths::findExecutable(executable, searchPaths.executableFolders);
            if (!program.isEmpty()) return FoundApplication{.known = known, .program = program};
        }
        for (const QString& id : known->desktopIDs) {
            if (auto entry = DesktopEntries::find(id, searchPaths.desktopEntryFolders))
                return FoundApplication{.known = known, .entry = std::move(entry)};
        }
    }
    // Also the last resort for a known name whose programs and IDs were all missing, so `known`
    // may be set or null here.
    if (auto entry = DesktopEntries::find(appName, searchPaths.desktopEntryFolders))
        return FoundApplication{.known = known, .entry = std::move(entry)};
    return std::nullopt;
}

// Splits the entry's command line into its first word, the program, and the rest, the arguments.
// An entry that yields no command line gives no command.
std::optional<ApplicationCommand> desktopEntryCommand(const DesktopEntry& entry, const QString& path, const QString& folder) {
    const auto commandLine = DesktopEntries::commandLine(entry, path);
    if (!commandLine) return std::nullopt;
    return ApplicationCommand{.program = commandLine->first(), .arguments = commandLine->mid(1), .workingDirectory = folder};
}

}  // namespace

// Leaves `executableFolders` empty, which stands for PATH.
ApplicationSearchPaths ApplicationSearchPaths::ofSession() {
    return ApplicationSearchPaths{.desktopEntryFolders = DesktopEntries::searchFolders()};
}

std::optional<ApplicationCommand> applicationCommand(const QString& appName, const QString& path,
                                                     const ApplicationSearchPaths& searchPaths) {
    const auto found = findApplication(appName, searchPaths);
    if (!found) return std::nullopt;
    const QFileInfo target(path);
    // A folder is its own working directory, while a file, or a path that does not exist, uses its
    // parent: "/work/app" stays as it is if it is a folder, and "/work/app/main.cpp" gives
    // "/work/app".
    const QString folder = target.isDir() ? target.absoluteFilePath() : target.absolutePath();
    if (found->entry) return desktopEntryCommand(*found->entry, target.absoluteFilePath(), folder);
    const bool isTerminal = found->known && found->known->isTerminal;
    return ApplicationCommand{.program = found->program,
                              .arguments = isTerminal ? QStringList() : QStringList{target.absoluteFilePath()},
                              .workingDirectory = folder};
}

std::optional<QString> applicationLocation(const QString& appName, const ApplicationSearchPaths& searchPaths) {
    const auto found = findApplication(appName, searchPaths);
    if (!found) return std::nullopt;
    return found->entry ? found->entry->filePath : found->program;
}

QStringList runnableApplications(const QStringList& appNames, const ApplicationSearchPaths& searchPaths) {
    QStringList runnable;
    for (const QString& name : appNames) {
        const KnownApplication* known = knownApplication(name);
        // Only the first name in a record is this desktop's own. "iTerm2" finds the record that
        // starts with "Terminal" and is dropped even if a terminal is installed; "ghostty" passes
        // because case is ignored. Names outside the table have no alias to rule out.
        const bool ownName = !known || known->names.first().compare(name, Qt::CaseInsensitive) == 0;
        if (ownName && findApplication(name, searchPaths)) runnable.append(name);
    }
    return runnable;
}

QString notInstalledMessage(const QString& appName) {
    const KnownApplication* known = knownApplication(appName);
    if (!known)
        return QStringLiteral("%1 is not installed (no application of that name was found)").arg(appName);
    const QString lookedFor = (known->executables + known->desktopIDs).join(QStringLiteral(", "));
    // With a kind the sentence leaves out the name asked for, so "iTerm2" gives "No terminal is
    // installed (looked for x-terminal-emulator, …)".
    if (!known->kind.isEmpty())
        return QStringLiteral("No %1 is installed (looked for %2)").arg(known->kind, lookedFor);
    return QStringLiteral("%1 is not installed (looked for %2)").arg(appName, lookedFor);
}

// Blocks the calling thread while xdg-mime runs, normally for 5 seconds at most.
std::optional<ApplicationCommand> textEditorCommand(const QString& path, const ApplicationSearchPaths& searchPaths) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"), searchPaths.executableFolders);
    if (xdgMime.isEmpty()) return std::nullopt;
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // waitForFinished() is false both when the program failed to start and when it timed out. The
    // kill matters for the timeout: the process has to end before `query` is destroyed.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished();
        return std::nullopt;
    }
    QString desktopID = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // The suffix is 8 characters long, so "org.gnome.TextEditor.desktop" becomes
    // "org.gnome.TextEditor", the form in which entries are looked up.
    if (desktopID.endsWith(QStringLiteral(".desktop"))) desktopID.chop(8);
    if (desktopID.isEmpty()) return std::nullopt;
    const auto entry = DesktopEntries::find(desktopID, searchPaths.desktopEntryFolders);
    // The lookup can also match an entry by its Name, so the ID is compared again to accept only
    // the entry xdg-mime named.
    if (!entry || entry->id.compare(desktopID, Qt::CaseInsensitive) != 0) return std::nullopt;
    const QFileInfo target(path);
    return desktopEntryCommand(*entry, target.absoluteFilePath(), target.absolutePath());
}

// `problem` is written only on failure and may be null. The null devices keep the started program
// from sharing this process's input and output.
bool startDetached(const ApplicationCommand& command, QString* problem) {
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    if (problem) *problem = process.errorString();
    return false;
}
