/*
 * Replaces the clipboard's text and then shows a toast through the store; copying a commit hash
 * goes through the same function with a ready-made title.
 */
#include "UI/Support/ClipboardCopy.h"

#include "Core/Models/ShortCommitID.h"
#include "Core/State/WorkspaceStore.h"

#include <QClipboard>
#include <QGuiApplication>

void copyToClipboard(WorkspaceStore& store, const QString& text, const QString& toastTitle,
                     const QString& toastSymbol) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    store.showToast(toastTitle, toastSymbol);
}

void copyCommitSHA(WorkspaceStore& store, const QString& sha) {
    // The default toast symbol applies here.
    copyToClipboard(store, sha, QStringLiteral("Copied SHA ") + shortCommitID(sha));
}
