#pragma once

#include "Core/State/BranchActionPrompt.h"
#include "UI/Dialogs/ConfirmationDialog.h"

#include <optional>

class QPushButton;
class WorkspaceStore;

// Asks how to combine the dragged branch with the branch row it was dropped on. Built for the prompt the
// store holds when it is made. Merge and rebase act on the checked-out branch, so they are offered only
// while the drop target is that branch; otherwise the dialog says to check the target out first.
class BranchDropDialog final : public ConfirmationDialog {
    Q_OBJECT
public:
    BranchDropDialog(WorkspaceStore& store, QWidget* parent);

    // The prompt it was built for; none when the store held none.
    const std::optional<BranchActionPrompt>& prompt() const { return m_prompt; }

    // "Combine Branches" without a prompt, else the question naming both branches.
    static QString title(const std::optional<BranchActionPrompt>& prompt);

private:
    void updateAvailability();

    WorkspaceStore& m_store;
    const std::optional<BranchActionPrompt> m_prompt;
    QPushButton* m_merge = nullptr;
    QPushButton* m_rebase = nullptr;
};
