#pragma once

#include "Core/Models/WorktreeLFSBisectModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

class DesignButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QStackedWidget;
class SegmentedControl;
class WorkspaceStore;

// The active repository's linked worktrees, each with Open Tab, Show in File Manager and (after a
// confirmation) Remove; Prune Stale and a reload; and a form that adds a worktree on a new or an existing
// branch in a suggested sibling folder, optionally opening it at once. Every action is a store operation.
class WorktreesManagerSheet final : public QDialog {
    Q_OBJECT
public:
    explicit WorktreesManagerSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeHeader();
    QWidget* makeForm();
    void showWorktrees();
    void showBranchMode();
    void updateCreateButton();
    bool createsNewBranch() const;
    QString formBranch() const;
    QStringList localBranchNames() const;
    void suggestPath(const QString& branch);
    void chooseFolder();
    void createWorktree();
    void openTab(const WorktreeItem& worktree);
    void confirmRemoval(const WorktreeItem& worktree);

    WorkspaceStore& m_store;
    RecordListModel<WorktreeItem> m_model;
    QListView* m_list = nullptr;
    SegmentedControl* m_branchMode = nullptr;
    QStackedWidget* m_branchField = nullptr;
    QLineEdit* m_newBranch = nullptr;
    QComboBox* m_existingBranch = nullptr;
    QLineEdit* m_destination = nullptr;
    QCheckBox* m_openInKelvoGit = nullptr;
    DesignButton* m_create = nullptr;
};
