#pragma once

#include <QWidget>

class ContentUnavailableView;
class DesignButton;
class GitLabAccountView;
class MergeRequestListModel;
class QListView;
class QStackedWidget;
class SegmentedControl;
class WorkspaceStore;

// The merge requests of the active repository's GitLab project: a state picker, a refresh button and
// "New MR" over the list, or what stands in its place (not a GitLab repository, the sign-in pane, the
// first load, an empty list). A click on a row selects that request in the store.
class MergeRequestListView final : public QWidget {
    Q_OBJECT

public:
    explicit MergeRequestListView(WorkspaceStore& store, QWidget* parent = nullptr);

    // The raw filter values of the picker's segments, in order.
    static const QStringList& stateFilters();

private:
    void showStoreState();

    WorkspaceStore& m_store;
    SegmentedControl* m_statePicker = nullptr;
    DesignButton* m_newButton = nullptr;
    QStackedWidget* m_content = nullptr;
    ContentUnavailableView* m_notGitLab = nullptr;
    QWidget* m_accountPage = nullptr;
    QWidget* m_loading = nullptr;
    QListView* m_list = nullptr;
    MergeRequestListModel* m_model = nullptr;
    ContentUnavailableView* m_empty = nullptr;
};
