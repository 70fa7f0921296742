#pragma once

#include "Core/Models/GitHubModels.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ContentUnavailableView;
class GitHubRepositoryListModel;
class QListView;
class QStackedLayout;
class WorkspaceStore;

// The library's GitHub tab: the signed-in account's repositories (narrowed by the library's search and
// visibility choice), each with "Open Local" when the library has it, else a one-click clone into a chosen
// parent folder. Signed out, the account pane.
class GitHubRepositoriesTabView final : public QWidget {
    Q_OBJECT
public:
    // Asks for the parent folder of a clone; an empty text when the person cancels.
    using FolderChooser = std::function<QString(QWidget* parent, const GitHubRepository& repository)>;
    static FolderChooser dialogFolderChooser();

    explicit GitHubRepositoriesTabView(WorkspaceStore& store, QWidget* parent = nullptr,
                                       FolderChooser chooseFolder = dialogFolderChooser());

    // Asks for a parent folder and clones the repository into it with the address the SSH choice names.
    void quickClone(const GitHubRepository& repository);

private:
    void showContent();
    void showContextMenu(const QPoint& position);

    WorkspaceStore& m_store;
    FolderChooser m_chooseFolder;
    GitHubRepositoryListModel* m_model = nullptr;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_signedOutPage = nullptr;
    ContentUnavailableView* m_empty = nullptr;
    QListView* m_list = nullptr;
};
