#pragma once

#include <QDialog>

class DesignButton;
class ProgressSpinner;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class EditableTextEditor;
class QPushButton;
class WorkspaceStore;

// Opens a pull request on GitHub from the active repository's current branch: title and description
// (taken from the newest commit, or written by the AI), the base branch and a draft switch. The request
// runs in the store after the sheet has closed.
class CreatePullRequestSheet final : public QDialog {
    Q_OBJECT
public:
    explicit CreatePullRequestSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    // The base a new pull request starts with: "main" when a local branch has that name, else "master",
    // else the first local branch; "main" without local branches.
    static QString defaultBaseBranch(const QStringList& localBranches);

private:
    void generateWithAI();
    void create();
    void showCreateEnabled();

    WorkspaceStore& m_store;
    DesignButton* m_aiButton = nullptr;
    ProgressSpinner* m_aiSpinner = nullptr;
    QComboBox* m_basePicker = nullptr;
    QLineEdit* m_titleField = nullptr;
    EditableTextEditor* m_bodyEditor = nullptr;
    QCheckBox* m_draft = nullptr;
    QPushButton* m_createButton = nullptr;
};
