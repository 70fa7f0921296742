#pragma once

#include "Core/Models/LibraryModels.h"

#include <QString>
#include <QWidget>

class LibraryContentListView;
class LibraryHeaderBar;
class LibrarySidebarView;
class LibraryViewState;
class LibraryWelcomeView;
class ContentUnavailableView;
class QMenu;
class QStackedWidget;
class QTimer;
class WorkspaceStore;

// The screen of all repositories: the library sidebar on the left; on the right the header bar over the
// content, which is the GitHub or GitLab tab, the welcome view of an empty library, the no-match message,
// or the repositories as a list, a grid or collapsible folder sections. Its own state (collapsed sections,
// the hosting tabs' choices) lives as long as the view: the main window builds one for each visit. While
// it is shown, the store looks every two seconds whether the repositories' folders are there, so a folder
// that goes or comes back shows so within moments.
class RepositoriesLibraryView final : public QWidget {
    Q_OBJECT

public:
    explicit RepositoriesLibraryView(WorkspaceStore& store, QWidget* parent = nullptr);

    LibrarySidebarView& sidebar() const { return *m_sidebar; }
    LibraryHeaderBar& headerBar() const { return *m_header; }
    LibraryContentListView& contentList() const { return *m_list; }
    LibraryViewState& viewState() const { return *m_state; }
    // The widget the content area shows now.
    QWidget* shownContent() const;
    // A repository's right-click menu as a row or a card shows it; the caller owns it.
    QMenu* repositoryMenu(const RepositoryItem& repository, bool isCard);

private:
    void reload();
    void showNoMatches(const LibraryFilter& filter);
    QWidget* remoteTab(bool gitlab);

    WorkspaceStore& m_store;
    LibraryViewState* m_state;
    LibrarySidebarView* m_sidebar;
    LibraryHeaderBar* m_header;
    QStackedWidget* m_content;
    LibraryWelcomeView* m_welcome;
    ContentUnavailableView* m_noMatches;
    LibraryContentListView* m_list;
    QWidget* m_githubTab = nullptr;
    QWidget* m_gitlabTab = nullptr;
    QString m_scrollIdentity;
    QTimer* m_folderCheck;
};
