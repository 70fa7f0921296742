#pragma once

#include <QDialog>

class ElidedLabel;
class GitLabAccountView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SegmentedControl;
class WorkspaceStore;

// Creates a project on the configured GitLab instance and clones it into a chosen parent folder, or
// publishes the active repository to it. While no GitLab user is signed in it shows the sign-in pane
// instead, and turns into the form once one is. It closes once the project is created and cloned or
// published, and cannot start a second creation meanwhile.
class CreateGitLabProjectSheet final : public QDialog {
    Q_OBJECT

public:
    explicit CreateGitLabProjectSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    // "Development" in the home folder, whether it exists or not.
    static QString defaultDestination();

private:
    void showStoreState();
    void chooseDestination();
    void create();

    WorkspaceStore& m_store;
    GitLabAccountView* m_account = nullptr;
    QPushButton* m_closeButton = nullptr;
    QWidget* m_form = nullptr;
    SegmentedControl* m_mode = nullptr;
    QWidget* m_namespaceRow = nullptr;
    QComboBox* m_namespacePicker = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_descriptionField = nullptr;
    SegmentedControl* m_visibility = nullptr;
    QCheckBox* m_useSSH = nullptr;
    QWidget* m_destinationRow = nullptr;
    ElidedLabel* m_destinationLabel = nullptr;
    QPushButton* m_createButton = nullptr;
    QString m_destination;
    bool m_isCreating = false;
};
