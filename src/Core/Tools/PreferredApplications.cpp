/*
 * Answers each question from QSettings first and works out a default only when nothing is stored,
 * which for the editor means searching the desktop.
 */
#include "Core/Tools/PreferredApplications.h"

#include "Core/Models/ToolModels.h"
#include "Core/Tools/ExternalDevToolsService.h"

#include <QSettings>

#include <algorithm>

namespace PreferredApplications {

QString defaultEditor(const QList<ExternalDevApp>& editors) {
    const auto installed =
        std::find_if(editors.begin(), editors.end(), [](const ExternalDevApp& editor) { return editor.isInstalled(); });
    if (installed != editors.end()) return installed->name;
    return editors.isEmpty() ? QString() : editors.first().name;
}

QString editor(const ApplicationSearchPaths& searchPaths) {
    const QSettings settings;
    // Tests for the key and not for a value, so even a stored empty name counts as a choice;
    // detection runs only without one.
    if (settings.contains(editorKey)) return settings.value(editorKey).toString();
    return defaultEditor(ExternalDevToolsService::detectInstalledEditors(searchPaths));
}

QString terminal() { return QSettings().value(terminalKey, defaultTerminal).toString(); }

QString diffTool() { return QSettings().value(diffToolKey, defaultDiffTool).toString(); }

}  // namespace PreferredApplications
