/*
 * Keeps dialogs and store requests in step in both directions. A store signal runs the matching
 * sync method, which opens or dismisses a dialog; a finished dialog clears its request, and the
 * signal that follows finds no visible dialog, which ends the round.
 */
#include "UI/Dialogs/ConfirmationDialogController.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/Dialogs/BranchDropDialog.h"
#include "UI/Dialogs/ForcePushDialog.h"

namespace {

// Closing never deletes at once: a dialog may be closed from inside its own button's click.
void dismiss(QDialog* dialog) {
    if (dialog && dialog->isVisible()) dialog->reject();
}

} // namespace

ConfirmationDialogController::ConfirmationDialogController(WorkspaceStore& store, QWidget* window)
    : QObject(window), m_store(store), m_window(window) {
    connect(&store, &WorkspaceStore::branchDropPromptChanged, this, &ConfirmationDialogController::syncBranchDrop);
    connect(&store, &WorkspaceStore::isForcePushConfirmationPresentedChanged, this,
            &ConfirmationDialogController::syncForcePush);
    // A request made before the connections existed is picked up here.
    syncBranchDrop();
    syncForcePush();
}

void ConfirmationDialogController::syncBranchDrop() {
    const auto& prompt = m_store.branchDropPrompt();
    // A repeated signal for the same prompt leaves the open dialog alone; a different prompt
    // replaces it.
    if (m_branchDrop && m_branchDrop->isVisible() && m_branchDrop->prompt() == prompt) return;
    dismiss(m_branchDrop);
    if (!prompt) return;

    auto* dialog = new BranchDropDialog(m_store, m_window);
    // The dialog deletes itself once closed, and the QPointer then reads as null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_branchDrop = dialog;
    // The ID is copied, as the store's prompt may have changed by the time the dialog finishes.
    connect(dialog, &QDialog::finished, this, [this, shownID = prompt->id] {
        // Only the request this dialog answered; a newer drop has its own dialog.
        const auto& current = m_store.branchDropPrompt();
        if (current && current->id == shownID)
            m_store.mutateBranchDropPrompt([](std::optional<BranchActionPrompt>& prompt) { prompt.reset(); });
    });
    dialog->open();
}

void ConfirmationDialogController::syncForcePush() {
    if (!m_store.isForcePushConfirmationPresented()) {
        dismiss(m_forcePush);
        return;
    }
    if (m_forcePush && m_forcePush->isVisible()) return;

    auto* dialog = new ForcePushDialog(m_store, m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_forcePush = dialog;
    connect(dialog, &QDialog::finished, this, [this] { m_store.setIsForcePushConfirmationPresented(false); });
    dialog->open();
}
