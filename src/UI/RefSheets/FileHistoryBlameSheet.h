#pragma once

#include "Core/Models/CommitModels.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

class BlameView;
class ContentUnavailableView;
class QLabel;
class QListView;
class QStackedLayout;
class SegmentedControl;
class WorkspaceStore;

// One file of the active repository: its blame at HEAD and the commits that changed it, on two tabs, as
// the store has loaded them. "Jump to Commit" on a history row shows that commit in the whole history.
class FileHistoryBlameSheet final : public QDialog {
public:
    FileHistoryBlameSheet(WorkspaceStore& store, QString filePath, QWidget* parent = nullptr);

private:
    void showContent();
    void showHistoryCount();
    void jumpTo(const Commit& commit);

    WorkspaceStore& m_store;
    QString m_filePath;
    SegmentedControl* m_tabs;
    QStackedLayout* m_pages;
    QWidget* m_loadingPage;
    QLabel* m_loadingLabel;
    ContentUnavailableView* m_noBlame;
    BlameView* m_blame;
    ContentUnavailableView* m_noHistory;
    QListView* m_history;
    RecordListModel<Commit> m_historyModel;
};
