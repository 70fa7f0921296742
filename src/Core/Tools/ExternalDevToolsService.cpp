#include "Core/Tools/ExternalDevToolsService.h"

#include "Core/Platform/ApplicationLauncher.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

struct KnownApp {
    const char* name;
    const char* bundleID;
    const char* cliPath;  // empty: none
};

// Rows in the order that decides which application wins; the names are the ones settings store.
constexpr std::array<KnownApp, 8> knownEditors{{
    {"Cursor", "com.todesktop.230313mzl4w4u92", "/usr/local/bin/cursor"},
    {"Visual Studio Code", "com.microsoft.VSCode", "/usr/local/bin/code"},
    {"Zed", "dev.zed.Zed", "/usr/local/bin/zed"},
    {"Xcode", "com.apple.dt.Xcode", "/usr/bin/xed"},
    {"Sublime Text", "com.sublimetext.4", "/Applications/Sublime Text.app/Contents/SharedSupport/bin/subl"},
    {"Nova", "com.panic.Nova", "/usr/local/bin/nova"},
    {"Fleet", "Fleet.app", ""},
    {"TextEdit", "com.apple.TextEdit", ""},
}};

constexpr std::array<KnownApp, 8> knownDiffMergeTools{{
    {"Kaleidoscope", "app.kaleidoscope.v4", "/usr/local/bin/ksdiff"},
    {"Kaleidoscope 3", "com.blackpixel.kaleidoscope", "/usr/local/bin/ksdiff"},
    {"Beyond Compare", "com.ScooterSoftware.BeyondCompare", "/usr/local/bin/bcomp"},
    {"FileMerge", "com.apple.FileMerge", "/usr/bin/opendiff"},
    {"Visual Studio Code", "com.microsoft.VSCode", "/usr/local/bin/code"},
    {"Cursor", "com.todesktop.230313mzl4w4u92", "/usr/local/bin/cursor"},
    {"Araxis Merge", "com.araxis.merge", "/usr/local/bin/compare"},
    {"Meld", "org.gnome.Meld", "/usr/bin/meld"},
}};

// The older Kaleidoscope is the same application to the user.
QString displayName(const KnownApp& row) {
    const QString name = QString::fromUtf8(row.name);
    return name == u"Kaleidoscope 3" ? QStringLiteral("Kaleidoscope") : name;
}

ExternalDevApp app(const KnownApp& row, const QString& name, const std::optional<QString>& location,
                   ExternalDevApp::Category category) {
    const QString cliPath = QString::fromUtf8(row.cliPath);
    return ExternalDevApp{.name = name,
                          .bundleID = QString::fromUtf8(row.bundleID),
                          .cliExecutable = cliPath.isEmpty() ? std::nullopt : std::optional(cliPath),
                          .appURL = location ? std::optional(QUrl::fromLocalFile(*location)) : std::nullopt,
                          .category = category};
}

// The programs that compare two files, tried in order; `leadingArguments` come before the two paths.
struct DiffCandidates {
    QStringList programs;
    QStringList leadingArguments;
};

// The last resort when the preferred tool's programs are all missing: the desktop's comparison tool.
const QString fallbackDiffProgram = QStringLiteral("meld");

DiffCandidates diffCandidates(const QString& preferredToolName) {
    const QString name = preferredToolName.toLower();
    // Kaleidoscope and FileMerge have no build here: meld does their job.
    if (name.contains(u"meld") || name.contains(u"kaleidoscope")) return {{fallbackDiffProgram}, {}};
    if (name.contains(u"beyond")) return {{QStringLiteral("bcompare")}, {}};
    if (name.contains(u"filemerge")) return {{fallbackDiffProgram}, {}};
    if (name.contains(u"cursor")) return {{QStringLiteral("cursor")}, {QStringLiteral("--diff")}};
    return {{QStringLiteral("code")}, {QStringLiteral("--diff")}};
}

bool startProgram(const QString& programName, const QStringList& arguments, const QString& workingDirectory,
                  const ApplicationSearchPaths& searchPaths) {
    const QString program = QStandardPaths::findExecutable(programName, searchPaths.executableFolders);
    if (program.isEmpty()) return false;
    return startDetached({.program = program, .arguments = arguments, .workingDirectory = workingDirectory});
}

}  // namespace

namespace ExternalDevToolsService {

QList<ExternalDevApp> detectInstalledEditors(const ApplicationSearchPaths& searchPaths) {
    QList<ExternalDevApp> editors;
    for (const KnownApp& row : knownEditors) {
        const QString name = QString::fromUtf8(row.name);
        editors.append(app(row, name, applicationLocation(name, searchPaths), ExternalDevApp::Category::editor));
    }
    return editors;
}

QList<ExternalDevApp> detectInstalledDiffTools(const ApplicationSearchPaths& searchPaths) {
    QList<ExternalDevApp> tools;
    for (const KnownApp& row : knownDiffMergeTools) {
        const QString name = displayName(row);
        const auto location = applicationLocation(name, searchPaths);
        const auto earlier = std::find_if(tools.begin(), tools.end(), [&](const ExternalDevApp& tool) { return tool.name == name; });
        if (earlier == tools.end())
            tools.append(app(row, name, location, ExternalDevApp::Category::diffTool));
        else if (!earlier->isInstalled() && location)
            *earlier = app(row, name, location, ExternalDevApp::Category::diffTool);
    }
    return tools;
}

QStringList editorNames() {
    QStringList names;
    for (const KnownApp& row : knownEditors) names.append(displayName(row));
    return names;
}

QStringList diffToolNames() {
    QStringList names;
    for (const KnownApp& row : knownDiffMergeTools)
        if (!names.contains(displayName(row))) names.append(displayName(row));
    return names;
}

bool openFile(const QString& path, const QString& preferredEditorName, ApplicationLauncher& launcher) {
    const QList<ExternalDevApp> editors = detectInstalledEditors(launcher.searchPaths());
    auto chosen = std::find_if(editors.begin(), editors.end(), [&](const ExternalDevApp& editor) {
        return editor.isInstalled() && editor.name == preferredEditorName;
    });
    if (chosen == editors.end())
        chosen = std::find_if(editors.begin(), editors.end(), [](const ExternalDevApp& editor) { return editor.isInstalled(); });
    if (chosen != editors.end()) {
        launcher.openInApplication(chosen->name, path);
        return true;
    }
    if (QFileInfo(path).isDir())
        launcher.openWithDefaultApplication(path);
    else
        launcher.openInTextEditor(path);
    return false;
}

bool openDirectory(const QString& path, const QString& preferredEditorName, ApplicationLauncher& launcher) {
    return openFile(path, preferredEditorName, launcher);
}

bool launchExternalDiff(const QString& before, const QString& after, const QString& preferredToolName,
                        const ApplicationSearchPaths& searchPaths) {
    const DiffCandidates candidates = diffCandidates(preferredToolName);
    const QString workingDirectory = QFileInfo(after).absolutePath();
    for (const QString& program : candidates.programs) {
        if (startProgram(program, candidates.leadingArguments + QStringList{before, after}, workingDirectory, searchPaths))
            return true;
    }
    return startProgram(fallbackDiffProgram, {before, after}, workingDirectory, searchPaths);
}

}  // namespace ExternalDevToolsService
