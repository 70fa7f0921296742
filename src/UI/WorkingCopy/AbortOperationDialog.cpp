/*
 * Words the abort question for the operation in progress and calls the store's abort once it is
 * confirmed. The state only selects the wording; the store call is the same for each operation.
 */
#include "UI/WorkingCopy/AbortOperationDialog.h"

#include "Core/State/WorkspaceStore.h"

#include <QPushButton>

namespace {

// The operation as a sentence names it, and as a button names it.
struct OperationWords {
    // The noun goes into sentences ("Abort the rebase?"), the title into the window title and
    // button ("Abort Rebase").
    QString noun;
    QString title;
};

OperationWords wordsFor(RepositoryOperationState state) {
    switch (state) {
    case RepositoryOperationState::rebasing: return {QStringLiteral("rebase"), QStringLiteral("Rebase")};
    case RepositoryOperationState::cherryPicking: return {QStringLiteral("cherry-pick"), QStringLiteral("Cherry-Pick")};
    case RepositoryOperationState::reverting: return {QStringLiteral("revert"), QStringLiteral("Revert")};
    // These two leave the switch and share the "merge" wording below, so normal needs no text of
    // its own.
    case RepositoryOperationState::merging:
    case RepositoryOperationState::normal: break;
    }
    return {QStringLiteral("merge"), QStringLiteral("Merge")};
}

}  // namespace

AbortOperationDialog::AbortOperationDialog(WorkspaceStore& store, RepositoryOperationState state, QWidget* parent)
    : ConfirmationDialog(QStringLiteral("Abort ") + wordsFor(state).title, parent) {
    setObjectName(QStringLiteral("abortOperationDialog"));
    const OperationWords words = wordsFor(state);
    setHeading(QStringLiteral("Abort the %1?").arg(words.noun));
    setMessage(QStringLiteral("Every conflict resolution made so far is thrown away, and the branch goes back to "
                              "where it was before the %1. This cannot be undone.")
                   .arg(words.noun));
    // The action captures the store and not the dialog, so it needs only the store to be alive
    // when it runs.
    WorkspaceStore* target = &store;
    addChoice(QStringLiteral("Abort ") + words.title, QStringLiteral("confirmAbortButton"), ChoiceRole::destructive,
              [target] { target->abortActiveGitOperation(); });
    // Return must not abort by accident.
    addChoice(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), ChoiceRole::cancel)->setDefault(true);
}
