#pragma once

#include "Core/Models/LibraryModels.h"
#include "Core/Models/ReviewStackModels.h"

#include <QDialog>
#include <QSet>
#include <QUuid>

class FolderBatchRepoRowsModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class WorkspaceStore;

// Switches the chosen repositories of one library folder to one branch, creating it where allowed, and
// shows each repository's outcome beside it. Every repository starts chosen; the rows show only the
// outcome of the last run started from this sheet. Closing never waits for or stops a running batch.
class FolderBatchBranchSheet final : public QDialog {
    Q_OBJECT

public:
    FolderBatchBranchSheet(WorkspaceStore& store, const LogicalFolder& folder, QWidget* parent = nullptr);

private:
    QWidget* makeHeader();
    QWidget* makeBody();
    QWidget* makeFooter();
    QList<RepositoryItem> folderRepositories() const;
    void reloadRepositories();
    void setSelection(const QSet<QUuid>& selected);
    void toggle(int row);
    void showState();
    void apply();

    WorkspaceStore& m_store;
    LogicalFolder m_folder;
    QSet<QUuid> m_selected;
    FolderBatchRepoRowsModel* m_rows = nullptr;
    QLabel* m_subtitle = nullptr;
    QLineEdit* m_branchName = nullptr;
    QCheckBox* m_createIfMissing = nullptr;
    QLabel* m_targetCount = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_running = nullptr;
    QPushButton* m_apply = nullptr;
};
