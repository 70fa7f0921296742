#pragma once

#include <QString>

class WorkspaceStore;

// Puts plain text on the clipboard, replacing what was there, and confirms with a toast.
void copyToClipboard(WorkspaceStore& store, const QString& text, const QString& toastTitle,
                     const QString& toastSymbol = QStringLiteral("doc.on.clipboard"));
// The full hash goes on the clipboard; the toast names its short form.
void copyCommitSHA(WorkspaceStore& store, const QString& sha);
