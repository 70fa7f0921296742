/*
 * Asks for confirmation before a stash is dropped; ask() opens the dialog without blocking, and
 * the store is called from the destructive choice.
 */
#include "UI/Stashes/DropStashDialog.h"

#include "Core/State/WorkspaceStore.h"

#include <QPushButton>

DropStashDialog::DropStashDialog(WorkspaceStore& store, const StashEntry& stash, QWidget* parent)
    : ConfirmationDialog(QStringLiteral("Drop Stash"), parent) {
    setObjectName(QStringLiteral("dropStashDialog"));
    setHeading(QStringLiteral("Drop %1?").arg(stash.refName()));
    setMessage(QStringLiteral("The changes saved in \u201C%1\u201D will be lost. This cannot be undone.").arg(stash.message));
    // The choice runs later, so it holds a pointer to the store, which must outlive the dialog,
    // and its own copy of the stash.
    WorkspaceStore* target = &store;
    addChoice(QStringLiteral("Drop Stash"), QStringLiteral("dropButton"), ChoiceRole::destructive,
              [target, stash] { target->dropStash(stash); });
    // Return must not drop by accident.
    addChoice(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), ChoiceRole::cancel)->setDefault(true);
}

void DropStashDialog::ask(WorkspaceStore& store, const StashEntry& stash, QWidget* parent) {
    auto* dialog = new DropStashDialog(store, stash, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
