#include "UI/Dialogs/ConfirmationDialogController.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/Dialogs/BranchDropDialog.h"

namespace {

// Closing never deletes at once: a dialog may be closed from inside its own button's click.
void dismiss(QDialog* dialog) {
    if (dialog && dialog->isVisible()) dialog->reject();
}

} // namespace

ConfirmationDialogController::ConfirmationDialogController(WorkspaceStore& store, QWidget* window)
    : QObject(window), m_store(store), m_window(window) {
    connect(&store, &WorkspaceStore::branchDropPromptChanged, this, &ConfirmationDialogController::syncBranchDrop);
    syncBranchDrop();
}

void ConfirmationDialogController::syncBranchDrop() {
    const auto& prompt = m_store.branchDropPrompt();
    if (m_branchDrop && m_branchDrop->isVisible() && m_branchDrop->prompt() == prompt) return;
    dismiss(m_branchDrop);
    if (!prompt) return;

    auto* dialog = new BranchDropDialog(m_store, m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_branchDrop = dialog;
    connect(dialog, &QDialog::finished, this, [this, shownID = prompt->id] {
        // Only the request this dialog answered; a newer drop has its own dialog.
        const auto& current = m_store.branchDropPrompt();
        if (current && current->id == shownID)
            m_store.mutateBranchDropPrompt([](std::optional<BranchActionPrompt>& prompt) { prompt.reset(); });
    });
    dialog->open();
}
