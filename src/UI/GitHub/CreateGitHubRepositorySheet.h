#pragma once

#include <QDialog>
#include <QString>
#include <QUuid>

#include <optional>

class ElidedLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class SegmentedControl;
class WorkspaceStore;

// Creates a repository on GitHub, for the signed-in user or one of their organisations, and either clones
// it into a folder and the library, or makes it the new home of the active repository (offered while that
// one is not on GitHub yet). Signed out, the account pane stands in for the form. The work runs in the
// store after the sheet has closed.
class CreateGitHubRepositorySheet final : public QDialog {
    Q_OBJECT
public:
    explicit CreateGitHubRepositorySheet(WorkspaceStore& store, QWidget* parent = nullptr);

    // Where clones go unless the person chooses: "Development" in the home folder.
    static QString defaultDestinationParent();

private:
    QWidget* buildForm();
    void showSession();
    void showOwners();
    void showFolders();
    void showMode();
    void showCreateEnabled();
    bool canPublishActive() const;
    void chooseFolder();
    void create();

    WorkspaceStore& m_store;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_form = nullptr;
    SegmentedControl* m_modePicker = nullptr;
    QComboBox* m_ownerPicker = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_descriptionField = nullptr;
    QCheckBox* m_private = nullptr;
    QCheckBox* m_useSSH = nullptr;
    QWidget* m_cloneBlock = nullptr;
    ElidedLabel* m_destinationLabel = nullptr;
    QComboBox* m_folderPicker = nullptr;
    QLabel* m_publishText = nullptr;
    QPushButton* m_createButton = nullptr;
    QString m_destinationParent;
};
