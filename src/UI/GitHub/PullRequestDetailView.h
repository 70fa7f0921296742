#pragma once

#include <QWidget>

#include <optional>

class CapsuleBadge;
class CheckRunListView;
class ContentUnavailableView;
class DesignButton;
class ElidedLabel;
class LineLimitedLabel;
class PRInlineReviewView;
class QLabel;
class QStackedLayout;
class SegmentedControl;
class WorkspaceStore;

// The selected pull request: an overview (state, number, author, title, branches, checkout, open on GitHub,
// merge, check runs, description) and its review tab. Every action goes through the store or opens a page
// in the browser. With no pull request loaded, an empty state.
class PullRequestDetailView final : public QWidget {
    Q_OBJECT
public:
    explicit PullRequestDetailView(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    QWidget* buildHeaderBar();
    QWidget* buildOverview();
    void showPullRequest();
    void showChecks();
    void showReviewTitle();
    void selectTab(int tab);
    // A fresh review pane while the review tab shows; none otherwise.
    void showReviewPane(bool shown);

    WorkspaceStore& m_store;
    std::optional<qint64> m_shownID;
    QStackedLayout* m_pages = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QWidget* m_detail = nullptr;
    SegmentedControl* m_tabs = nullptr;
    QStackedLayout* m_tabPages = nullptr;
    CapsuleBadge* m_stateBadge = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_author = nullptr;
    LineLimitedLabel* m_title = nullptr;
    ElidedLabel* m_headBranch = nullptr;
    ElidedLabel* m_baseBranch = nullptr;
    DesignButton* m_mergeButton = nullptr;
    QWidget* m_checksSection = nullptr;
    QLabel* m_checksTitle = nullptr;
    CheckRunListView* m_checks = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_reviewHost = nullptr;
    PRInlineReviewView* m_reviewPane = nullptr;
};
