#pragma once

#include "Core/Models/AnalyticsCIModels.h"
#include "UI/CIInspector/CILogModel.h"
#include "UI/RefSheets/RecordListModel.h"

#include <QDialog>

#include <optional>

class ElidedLabel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedLayout;
class QWidget;
class WorkspaceStore;

// The CI runs the store loaded for a repository, the jobs of the selected run with their failed steps, and
// the selected job's log with a line filter, "Errors Only", "Copy Log", line numbers and error and warning
// colours. The header re-runs the selected run and opens its page in the browser. Every choice is a store
// call; the selections shown are the store's.
class CIPipelineInspectorSheet final : public QDialog {
public:
    explicit CIPipelineInspectorSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    // The selected run's page, when its address is an http or https URL.
    static std::optional<QUrl> runPage(const CIPipelineRunInfo& run);

private:
    QWidget* buildRunsPane();
    QWidget* buildJobsPane();
    QWidget* buildLogPane();
    std::optional<CIPipelineRunInfo> selectedRun() const;
    void showTitle();
    void showRuns();
    void showJobs();
    void showLog();
    void showHeaderControls();
    void openRunPage();
    void copyLog();

    WorkspaceStore& m_store;
    ElidedLabel* m_title;
    QPushButton* m_rerunFailedButton;
    QPushButton* m_rerunAllButton;
    QPushButton* m_browserButton;
    RecordListModel<CIPipelineRunInfo> m_runs;
    RecordListModel<CIJobInfo> m_jobs;
    CILogModel m_log;
    QStackedLayout* m_runPages;
    QWidget* m_runSpinner;
    QListView* m_runList;
    QLabel* m_noRuns;
    QStackedLayout* m_jobPages;
    QListView* m_jobList;
    QLabel* m_jobMessage;
    QStackedLayout* m_logPages;
    QWidget* m_logSpinner;
    QListView* m_logList;
    QLineEdit* m_filter;
    QPushButton* m_copyButton;
};
