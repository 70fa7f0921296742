#pragma once

#include <QDialog>

class DesignButton;
class ProgressSpinner;
class QCheckBox;
class QLabel;
class QLineEdit;
class EditableTextEditor;
class QPushButton;
class WorkspaceStore;

// Opens a GitLab merge request from the active repository's current branch: target branch, title,
// Markdown description and the two merge options, with the title and description writable by AI. It
// closes once the request is created; a failure (reported by the store) leaves it open with what was typed.
class CreateMergeRequestSheet final : public QDialog {
    Q_OBJECT

public:
    explicit CreateMergeRequestSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QString sourceBranch() const;
    void presetFields();
    void generateWithAI();
    void create();
    void updateButtons();

    WorkspaceStore& m_store;
    QLabel* m_sourceBadge = nullptr;
    QLineEdit* m_targetField = nullptr;
    QLineEdit* m_titleField = nullptr;
    EditableTextEditor* m_descriptionField = nullptr;
    QCheckBox* m_removeSourceBranch = nullptr;
    QCheckBox* m_squash = nullptr;
    DesignButton* m_aiButton = nullptr;
    ProgressSpinner* m_aiSpinner = nullptr;
    QPushButton* m_createButton = nullptr;
    bool m_isGeneratingAI = false;
    bool m_isCreating = false;
};
