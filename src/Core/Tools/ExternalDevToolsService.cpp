#include "Core/Tools/ExternalDevToolsService.h"

#include "Core/Platform/ApplicationLauncher.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

// The editors and diff tools known by name, in the order that decides which application wins; the names are
// the ones settings store. Only applications with a build for this desktop are here: how each is found and
// started (its programs and desktop entries) is ApplicationCommand's to know.
const QStringList knownEditors{QStringLiteral("Cursor"), QStringLiteral("Visual Studio Code"), QStringLiteral("Zed"),
                               QStringLiteral("Sublime Text"), QStringLiteral("Fleet")};

const QStringList knownDiffMergeTools{QStringLiteral("Beyond Compare"), QStringLiteral("Visual Studio Code"),
                                      QStringLiteral("Cursor"), QStringLiteral("Meld")};

QList<ExternalDevApp> detect(const QStringList& names, ExternalDevApp::Category category,
                             const ApplicationSearchPaths& searchPaths) {
    QList<ExternalDevApp> apps;
    for (const QString& name : names) {
        const auto location = applicationLocation(name, searchPaths);
        apps.append(ExternalDevApp{.name = name,
                                   .appURL = location ? std::optional(QUrl::fromLocalFile(*location)) : std::nullopt,
                                   .category = category});
    }
    return apps;
}

// The programs that compare two files, tried in order; `leadingArguments` come before the two paths.
struct DiffCandidates {
    QStringList programs;
    QStringList leadingArguments;
};

// The last resort when the preferred tool's programs are all missing: the desktop's comparison tool.
const QString fallbackDiffProgram = QStringLiteral("meld");

// The programs of the tool `preferredToolName` names. Meld, and a name of a tool with no build here
// (another desktop's, or one since removed), have none of their own: the last resort compares.
DiffCandidates diffCandidates(const QString& preferredToolName) {
    const QString name = preferredToolName.toLower();
    if (name.contains(u"beyond")) return {{QStringLiteral("bcompare")}, {}};
    if (name.contains(u"cursor")) return {{QStringLiteral("cursor")}, {QStringLiteral("--diff")}};
    if (name.contains(u"visual studio code")) return {{QStringLiteral("code")}, {QStringLiteral("--diff")}};
    return {};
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
    return detect(knownEditors, ExternalDevApp::Category::editor, searchPaths);
}

QList<ExternalDevApp> detectInstalledDiffTools(const ApplicationSearchPaths& searchPaths) {
    return detect(knownDiffMergeTools, ExternalDevApp::Category::diffTool, searchPaths);
}

QStringList editorNames() { return knownEditors; }

QStringList diffToolNames() { return knownDiffMergeTools; }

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
