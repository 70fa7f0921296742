#pragma once

#include "Core/Models/LibraryModels.h"
#include "Core/Models/UndoIdentityModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QWidget>

class DesignButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class WorkspaceStore;

// The "Git Profiles" tab of the identities sheet: the saved identity profiles, applied to the active
// repository or deleted from their rows; the form that adds one; and each folder's default identity. The
// form is the tab's own state; everything listed comes from the store.
class IdentityProfilesTab final : public QWidget {
    Q_OBJECT

public:
    explicit IdentityProfilesTab(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeAddForm();
    void showProfiles();
    void updateSaveEnabled();
    void saveProfile();
    void chooseFolderDefault(const LogicalFolder& folder, const QPoint& globalBelowButton);
    bool isCurrent(const GitIdentityProfile& profile) const;

    WorkspaceStore& m_store;
    RecordListModel<GitIdentityProfile> m_profiles;
    RecordListModel<LogicalFolder> m_folders;
    QLabel* m_emptyText = nullptr;
    QListView* m_profileList = nullptr;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_userEmail = nullptr;
    QLineEdit* m_signingKey = nullptr;
    QComboBox* m_format = nullptr;
    DesignButton* m_save = nullptr;
    QWidget* m_folderSection = nullptr;
    QListView* m_folderList = nullptr;
};
