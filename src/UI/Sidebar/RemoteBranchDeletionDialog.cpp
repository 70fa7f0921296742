/*
 * Names the remote branch in a question and hands the deletion to the store only when the
 * destructive choice is taken.
 */
#include "UI/Sidebar/RemoteBranchDeletionDialog.h"

#include "Core/State/WorkspaceStore.h"

#include <QPushButton>

RemoteBranchDeletionDialog::RemoteBranchDeletionDialog(WorkspaceStore& store, const Branch& branch, QWidget* parent)
    : ConfirmationDialog(QStringLiteral("Delete Remote Branch"), parent) {
    setObjectName(QStringLiteral("remoteBranchDeletionDialog"));
    // A branch "main" with no remote name is shown as "origin/main".
    const QString ref = branch.remoteName.value_or(QStringLiteral("origin")) + u'/' + branch.name;
    setHeading(QStringLiteral("Delete \u201C") + ref + QStringLiteral("\u201D on the remote?"));
    setMessage(QStringLiteral("The branch is removed from the server for everyone who uses it. This cannot be undone "
                              "from KelvoGit."));
    // The action keeps its own copy of the branch but only a pointer to the store, which must
    // outlive the dialog.
    WorkspaceStore* target = &store;
    addChoice(QStringLiteral("Delete Remote Branch"), QStringLiteral("deleteRemoteBranchButton"), ChoiceRole::destructive,
              [target, branch] { target->deleteRemoteBranch(branch); });
    // Return must not delete by accident.
    addChoice(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), ChoiceRole::cancel)->setDefault(true);
}
