#pragma once

#include "Core/Models/WorktreeLFSBisectModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

class CapsuleBadge;
class DesignButton;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class WorkspaceStore;

// Git LFS in the active repository: whether the extension is installed and its version, the tracked
// patterns with Untrack, a field to track another, the stored files with their download state and size,
// and LFS Pull and Prune Cache. It loads nothing itself; every action is a store operation.
class GitLFSManagerSheet final : public QDialog {
    Q_OBJECT
public:
    explicit GitLFSManagerSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeHeader();
    QWidget* makeInstalledBody();
    void showStatus();
    void track();

    WorkspaceStore& m_store;
    RecordListModel<QString> m_patterns;
    RecordListModel<GitLFSFile> m_files;
    CapsuleBadge* m_version = nullptr;
    QWidget* m_headerButtons = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_notInstalled = nullptr;
    QWidget* m_installed = nullptr;
    QLineEdit* m_newPattern = nullptr;
    DesignButton* m_track = nullptr;
    QLabel* m_noPatterns = nullptr;
    QListView* m_patternList = nullptr;
    QLabel* m_filesHeading = nullptr;
    QLabel* m_noFiles = nullptr;
    QListView* m_fileList = nullptr;
};
