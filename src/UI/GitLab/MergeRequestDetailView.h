#pragma once

#include "Core/Models/GitLabModels.h"

#include <QWidget>

#include <optional>

class CapsuleBadge;
class DesignButton;
class ElidedLabel;
class LineLimitedLabel;
class PRInlineReviewView;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SegmentedControl;
class WorkspaceStore;

// The selected merge request: its overview (state, title, branches, the latest pipelines, description and
// the merge options) and a tab for its changed files and review. From here it is checked out, opened on
// GitLab, explained, inspected in CI and merged; every action acts on the request shown.
class MergeRequestDetailView final : public QWidget {
    Q_OBJECT

public:
    explicit MergeRequestDetailView(WorkspaceStore& store, QWidget* parent = nullptr);

    // How many pipelines the overview lists at most.
    static constexpr int shownPipelineLimit = 5;

private:
    QWidget* makeOverview();
    void showStoreState();
    void showMergeRequest(const GitLabMergeRequest& request);
    void showPipelines();
    void selectTab(int tab);
    // A fresh review pane while the review tab shows; none otherwise.
    void showReviewPane(bool shown);

    WorkspaceStore& m_store;
    std::optional<GitLabMergeRequest> m_shown;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_detail = nullptr;
    SegmentedControl* m_tabs = nullptr;
    QStackedWidget* m_tabPages = nullptr;
    QLabel* m_iid = nullptr;
    CapsuleBadge* m_stateBadge = nullptr;
    CapsuleBadge* m_conflictsBadge = nullptr;
    LineLimitedLabel* m_title = nullptr;
    QLabel* m_author = nullptr;
    ElidedLabel* m_sourceBranch = nullptr;
    ElidedLabel* m_targetBranch = nullptr;
    QWidget* m_pipelinesSection = nullptr;
    QVBoxLayout* m_pipelineRows = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_mergeRow = nullptr;
    QCheckBox* m_squash = nullptr;
    QCheckBox* m_removeSourceBranch = nullptr;
    DesignButton* m_mergeButton = nullptr;
    QWidget* m_reviewHost = nullptr;
    PRInlineReviewView* m_reviewPane = nullptr;
};
