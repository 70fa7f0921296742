#pragma once

#include "Core/Models/GitHubModels.h"
#include "Core/Models/GitLabModels.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

class CloneSourceListView;
class ElidedLabel;
class LineLimitedLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SegmentedControl;
class WorkspaceStore;
struct CloneSourceEntry;

// Clones a remote repository into a new directory below a chosen parent folder and adds it to the library.
// The address is typed, or picked from the signed-in account's repositories; the directory name follows
// the address. "Clone" closes the sheet and hands everything to the store, which runs git under its busy
// flag and reports with toasts.
class CloneRepositorySheet final : public QDialog {
public:
    explicit CloneRepositorySheet(WorkspaceStore& store, QWidget* parent = nullptr);

    // The directory name an address suggests: its last non-empty "/" piece without a trailing ".git";
    // none for blank text or when nothing is left. Credentials in the address never become the name.
    static std::optional<QString> inferRepoName(QStringView address);

    // The account lists as shown: the entries whose full name (path with namespace) or description
    // contains the trimmed search text, ignoring case; all of them for a blank search.
    QList<GitHubRepository> filteredGHRepos() const;
    QList<GitLabProject> filteredGLProjects() const;

    // The folder the clone would create: the parent folder with the directory name appended.
    QString destinationPath() const;

private:
    QWidget* buildSourceBlock();
    void showSource();
    void addressChanged();
    void selectEntry(const CloneSourceEntry& entry);
    void chooseParent();
    void showDestination();
    void showFolders();
    void clone();

    WorkspaceStore& m_store;
    QString m_destinationParent;

    SegmentedControl* m_sourcePicker = nullptr;
    QWidget* m_sourceBlock = nullptr;
    QWidget* m_githubAccountView = nullptr;
    QWidget* m_gitlabAccount = nullptr;
    QWidget* m_accountListPage = nullptr;
    QLineEdit* m_searchField = nullptr;
    QCheckBox* m_sshCheckBox = nullptr;
    CloneSourceListView* m_accountList = nullptr;
    QLineEdit* m_addressField = nullptr;
    QLineEdit* m_folderNameField = nullptr;
    LineLimitedLabel* m_folderNameProblem = nullptr;
    ElidedLabel* m_destination = nullptr;
    QComboBox* m_folderPicker = nullptr;
    QPushButton* m_cloneButton = nullptr;
};
