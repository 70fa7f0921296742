/*
 * Builds the question asked before a stack push: the caller supplies the branch count for the
 * heading, only the destructive choice calls the store, and Cancel is the default button.
 */
#include "UI/Stacks/PushStackConfirmationDialog.h"

#include "Core/State/WorkspaceStore.h"

#include <QPushButton>

PushStackConfirmationDialog::PushStackConfirmationDialog(WorkspaceStore& store, int branchCount, QWidget* parent)
    : ConfirmationDialog(QStringLiteral("Push Stack"), parent) {
    setObjectName(QStringLiteral("pushStackConfirmation"));
    setHeading(QStringLiteral("Push ") + QString::number(branchCount) +
               QStringLiteral(" stacked branches with --force-with-lease?"));
    setMessage(
        QStringLiteral("After restacking, stacked branches have rebased commit SHAs and require "
                       "--force-with-lease to update remote PRs safely."));
    // The callback captures this pointer by value, so it doesn't hang on the constructor's
    // parameter; the store must outlive the dialog.
    WorkspaceStore* target = &store;
    addChoice(QStringLiteral("Push Stack (--force-with-lease)"), QStringLiteral("pushStackButton"),
              ChoiceRole::destructive, [target] { target->pushStackedBranchesWithLease(); });
    // Return must not start a push by accident.
    addChoice(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), ChoiceRole::cancel)->setDefault(true);
}
