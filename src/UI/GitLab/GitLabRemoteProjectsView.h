#pragma once

#include <QWidget>

class ContentUnavailableView;
class GitLabProjectListModel;
class QListView;
class QStackedWidget;
class WorkspaceStore;
struct GitLabProject;

// The library's GitLab tab: the signed-in user's projects that the header's search and visibility let
// through, each cloned in one click (into a folder the user picks) or opened when the library holds it
// already; the sign-in pane while no user is signed in.
class GitLabRemoteProjectsView final : public QWidget {
    Q_OBJECT

public:
    explicit GitLabRemoteProjectsView(WorkspaceStore& store, QWidget* parent = nullptr);

    // Clones `project` into `parentFolder` by the address the header's SSH choice names; the tab shows the
    // clone running until it ends.
    void cloneProject(const GitLabProject& project, const QString& parentFolder);

private:
    void showStoreState();
    void actOnRow(int row);
    void showContextMenu(const QPoint& position);

    WorkspaceStore& m_store;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_signIn = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QListView* m_list = nullptr;
    GitLabProjectListModel* m_model = nullptr;
};
