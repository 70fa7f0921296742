#pragma once

#include <QWidget>

class ContentUnavailableView;
class DesignButton;
class PullRequestListModel;
class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class SegmentedControl;
class WorkspaceStore;

// The pull requests of the active repository: a state filter, a refresh and a "New PR" button, a search
// over the loaded rows, and the rows; a click selects one. Signed out, the account pane takes the rows'
// place. Loads go through the store; the search only narrows what it holds.
class PullRequestListView final : public QWidget {
    Q_OBJECT
public:
    explicit PullRequestListView(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    void showContent();
    bool hasGitHubRemote() const;

    WorkspaceStore& m_store;
    PullRequestListModel* m_model = nullptr;
    SegmentedControl* m_statePicker = nullptr;
    DesignButton* m_newButton = nullptr;
    QLineEdit* m_searchField = nullptr;
    QStackedLayout* m_content = nullptr;
    QWidget* m_signedOutPage = nullptr;
    ContentUnavailableView* m_notGitHub = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_emptyPage = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QListView* m_list = nullptr;
};
