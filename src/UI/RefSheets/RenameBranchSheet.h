#pragma once

#include "Core/Models/RefModels.h"

#include <QDialog>

class LineLimitedLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class WorkspaceStore;

// Gives a local branch a new name. The field opens on the old name, and "Rename" waits for a different,
// non-blank one that git would not read as an option. Hands the name as typed to the store's renameBranch
// and closes; the store cleans the name, runs git and reports.
class RenameBranchSheet final : public QDialog {
public:
    RenameBranchSheet(WorkspaceStore& store, Branch branch, QWidget* parent = nullptr);

private:
    void validate();
    void rename();

    WorkspaceStore& m_store;
    Branch m_branch;
    QLineEdit* m_nameField;
    LineLimitedLabel* m_nameProblem;
    QPushButton* m_renameButton;
};
