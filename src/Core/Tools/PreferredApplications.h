#pragma once

#include "Core/Platform/ApplicationCommand.h"

#include <QList>
#include <QString>

struct ExternalDevApp;

// The outside applications the user picks in the settings, read where they are used. A choice the user
// made is kept as stored, installed or not; while there is none, the choice is what this desktop has: the
// first installed editor, the desktop's terminal and meld.
namespace PreferredApplications {

inline const QString editorKey = QStringLiteral("kelvo.preferredEditor");
inline const QString terminalKey = QStringLiteral("kelvo.preferredTerminal");
inline const QString diffToolKey = QStringLiteral("kelvo.preferredMergeTool");

// The settings' name of the desktop's own terminal.
inline const QString defaultTerminal = QStringLiteral("Terminal");
// The terminals offered by name: the desktop's own and those known by their names.
inline const QStringList terminalNames = {defaultTerminal, QStringLiteral("Ghostty"), QStringLiteral("Warp")};
inline const QString defaultDiffTool = QStringLiteral("Meld");
// The first installed of `editors`, else the first of them; empty for no editors.
QString defaultEditor(const QList<ExternalDevApp>& editors);

// The stored choice, else the default.
QString editor(const ApplicationSearchPaths& searchPaths);
QString terminal();
QString diffTool();

}  // namespace PreferredApplications
