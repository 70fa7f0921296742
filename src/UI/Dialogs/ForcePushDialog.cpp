/*
 * Words the force-push question from the store's active repository and hands the chosen kind back
 * to the store. The texts are set once, in the constructor, and do not follow later changes.
 */
#include "UI/Dialogs/ForcePushDialog.h"

#include "Core/State/WorkspaceStore.h"

#include <QPushButton>

ForcePushDialog::ForcePushDialog(WorkspaceStore& store, QWidget* parent)
    : ConfirmationDialog(QStringLiteral("Force Push"), parent) {
    setObjectName(QStringLiteral("forcePushDialog"));
    const auto repository = store.activeRepository();
    // The fallbacks only complete the wording: “HEAD” without an active repository, “origin”
    // without a known remote. Neither is passed on to the push.
    const QString branch = repository ? repository->currentBranch : QStringLiteral("HEAD");
    const QString remote = store.activeBranchRemote().value_or(QStringLiteral("origin"));

    setHeading(QStringLiteral("Force Push “") + branch + QStringLiteral("” to remote?"));
    setMessage(QStringLiteral("Force pushing rewrites remote history on ") + remote + u'/' + branch
               + QStringLiteral(". Use --force-with-lease unless you intentionally want to overwrite commits "
                                "pushed by others."));
    WorkspaceStore* target = &store;
    // The flag tells the two choices apart: true pushes with lease, false overwrites.
    addChoice(QStringLiteral("Force Push (--force-with-lease) · Safer"), QStringLiteral("forcePushWithLeaseButton"),
              ChoiceRole::destructive, [target] { target->performConfirmedForcePush(true); });
    addChoice(QStringLiteral("Force Push (--force) · Overwrite Remote"), QStringLiteral("forcePushOverwriteButton"),
              ChoiceRole::destructive, [target] { target->performConfirmedForcePush(false); });
    // Return must not start a force push by accident.
    addChoice(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), ChoiceRole::cancel)->setDefault(true);
}
