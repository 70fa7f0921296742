#pragma once

#include "Core/Models/CommitModels.h"
#include "Core/Models/WorkingCopyModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

class ContentUnavailableView;
class DesignButton;
class DiffView;
class QLabel;
class QListView;
class QStackedWidget;
class SegmentedControl;
class WorkspaceStore;

// Two refs of the active repository side by side: a base and a compare ref chosen from menus of branches
// and tags, swapped, and compared in 3-dot or 2-dot mode. The result shows the changed files beside their
// diff, and the commits each side has that the other lacks. Everything shown comes from the store; the
// sheet keeps only which tab is open.
class CompareRefsSheet final : public QDialog {
    Q_OBJECT

public:
    explicit CompareRefsSheet(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* makeHeader();
    QWidget* makeResultBar();
    QWidget* makeContent();
    DesignButton* makeRefMenu(const char* objectName, QWidget* parent);
    void fillRefMenus();
    void showRefs();
    void showResult();
    void showContent();
    void showSelectedFile();
    void chooseFile(const QModelIndex& index);

    WorkspaceStore& m_store;
    DesignButton* m_baseMenu = nullptr;
    DesignButton* m_compareMenu = nullptr;
    SegmentedControl* m_range = nullptr;
    QWidget* m_resultBar = nullptr;
    SegmentedControl* m_tabs = nullptr;
    QLabel* m_additions = nullptr;
    QLabel* m_deletions = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_loadingPage = nullptr;
    QLabel* m_loadingLabel = nullptr;
    ContentUnavailableView* m_placeholder = nullptr;
    QWidget* m_filesPage = nullptr;
    QListView* m_fileList = nullptr;
    RecordListModel<FileChange> m_files;
    DiffView* m_diff = nullptr;
    QListView* m_commitList = nullptr;
    RecordListModel<Commit> m_commits;
};
