#pragma once

#include "Core/Models/ToolModels.h"
#include "Core/Platform/ApplicationCommand.h"

#include <QList>
#include <QString>

class ApplicationLauncher;

// The outside editors and diff tools a developer works with beside the client: two fixed tables of known
// applications that have a build for this desktop (their names are what the settings store), which of them
// are installed, opening a file or folder in the preferred editor and comparing two files in the preferred
// diff tool. Nothing is cached: every call looks at the disk again.
namespace ExternalDevToolsService {

// Every known editor in table order, found or not; `appURL` is where it was found.
QList<ExternalDevApp> detectInstalledEditors(const ApplicationSearchPaths& searchPaths = ApplicationSearchPaths::ofSession());
// Every known diff tool in table order, found or not.
QList<ExternalDevApp> detectInstalledDiffTools(const ApplicationSearchPaths& searchPaths = ApplicationSearchPaths::ofSession());

// The names of the known editors and diff tools, in table order, as detection gives them.
QStringList editorNames();
QStringList diffToolNames();

// Opens the file at the absolute `path` in the installed editor named `preferredEditorName` (exact name), else
// in the first installed editor of the table. With none installed a file opens in the desktop's text editor
// and a folder in the file manager: never by its own type, so nothing in a repository is run. Failures to
// start reach the launcher's failure report. True when an editor of the table was asked to open it.
bool openFile(const QString& path, const QString& preferredEditorName, ApplicationLauncher& launcher);
// The same for a folder.
bool openDirectory(const QString& path, const QString& preferredEditorName, ApplicationLauncher& launcher);

// Starts the diff tool that `preferredToolName` names (a substring test, case ignored) on the two files, the
// committed one first, trying its programs in order and then meld, which also compares for a name of no tool
// known here; the tool runs on its own. Blocking and thread-safe, for a worker thread. False when no program
// could be started.
bool launchExternalDiff(const QString& before, const QString& after, const QString& preferredToolName,
                        const ApplicationSearchPaths& searchPaths);

}  // namespace ExternalDevToolsService
