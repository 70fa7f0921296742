/*
 * Turns the store's branch-drop prompt into a question with merge, rebase and cancel choices. The
 * constructor copies the prompt once, so the wording and the target stay fixed while the dialog is
 * open. What does change is the active repository: its signals lead to updateAvailability(), which
 * enables the two actions or explains in the note why they are off.
 */
#include "UI/Dialogs/BranchDropDialog.h"

#include "Core/State/WorkspaceStore.h"

#include <QPushButton>

namespace {

QString quoted(const QString& name) { return QStringLiteral("“") + name + QStringLiteral("”"); }

} // namespace

QString BranchDropDialog::title(const std::optional<BranchActionPrompt>& prompt) {
    if (!prompt) return QStringLiteral("Combine Branches");
    return QStringLiteral("Combine ") + quoted(prompt->sourceBranch.name) + QStringLiteral(" and ")
           + quoted(prompt->targetBranch.name) + u'?';
}

BranchDropDialog::BranchDropDialog(WorkspaceStore& store, QWidget* parent)
    : ConfirmationDialog(QStringLiteral("Combine Branches"), parent),
      m_store(store),
      m_prompt(store.branchDropPrompt()) {
    setObjectName(QStringLiteral("branchDropDialog"));
    setHeading(title(m_prompt));
    setMessage(QStringLiteral("Choose how you want to combine these branches."));

    // Without a prompt m_merge and m_rebase stay null, and updateAvailability() dereferences both
    // as well as m_prompt, so it is neither connected nor called outside this block.
    if (m_prompt) {
        const QString source = quoted(m_prompt->sourceBranch.name);
        const QString target = quoted(m_prompt->targetBranch.name);
        // Both pass the dragged branch; the store acts on the branch checked out.
        m_merge = addChoice(QStringLiteral("Merge ") + source + QStringLiteral(" into ") + target,
                            QStringLiteral("mergeDroppedBranchButton"), ChoiceRole::normal,
                            [this] { m_store.mergeDroppedBranch(); });
        m_rebase = addChoice(QStringLiteral("Rebase ") + target + QStringLiteral(" onto ") + source,
                             QStringLiteral("rebaseDroppedBranchButton"), ChoiceRole::normal,
                             [this] { m_store.rebaseOntoDroppedBranch(); });
        addChoice(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), ChoiceRole::cancel);
        // A checkout or a reload while the question is open changes what the buttons may do.
        connect(&store, &WorkspaceStore::repositoriesChanged, this, &BranchDropDialog::updateAvailability);
        connect(&store, &WorkspaceStore::activeRepositoryIDChanged, this, &BranchDropDialog::updateAvailability);
        updateAvailability();
    }
}

void BranchDropDialog::updateAvailability() {
    const auto repository = m_store.activeRepository();
    const QString& target = m_prompt->targetBranch.name;
    // A remote target never qualifies, even when its name equals that of the current branch.
    const bool targetIsCheckedOut =
        repository && !m_prompt->targetBranch.isRemote && repository->currentBranch == target;
    m_merge->setEnabled(targetIsCheckedOut);
    m_rebase->setEnabled(targetIsCheckedOut);
    // Return starts the merge only while the merge is possible.
    m_merge->setDefault(targetIsCheckedOut);
    // An empty note hides the label. With “main” as target and “dev” checked out it ends in “,
    // which is “dev”.”; without a repository or a current branch it stops after “branch”.
    setNote(targetIsCheckedOut ? QString()
                               : QStringLiteral("Check out ") + quoted(target)
                                     + QStringLiteral(" first: merging and rebasing change the checked-out branch")
                                     + (repository && !repository->currentBranch.isEmpty()
                                            ? QStringLiteral(", which is ") + quoted(repository->currentBranch) + u'.'
                                            : QStringLiteral(".")));
}
