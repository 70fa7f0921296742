#pragma once

#include <QWidget>

class DesignButton;
class FolderSymbolTile;
class LibrarySearchField;
class LibraryViewState;
class LineLimitedLabel;
class QCheckBox;
class QLabel;
class SegmentedControl;
class WorkspaceStore;

// The strip across the top of the library's content: what is shown (a folder, a filter or a hosting tab)
// with its summary, the search field, and the controls that fit: for a folder, editing it and its batch
// menu; for the hosting tabs, visibility, SSH, refresh and "New on …"; otherwise sort, grouping, layout
// and the Add menu.
class LibraryHeaderBar final : public QWidget {
    Q_OBJECT

public:
    LibraryHeaderBar(WorkspaceStore& store, LibraryViewState& state, QWidget* parent = nullptr);

private:
    void buildLibraryControls();
    QWidget* buildRemoteControls(bool gitlab);
    void refresh();
    void refreshSortMenu();

    WorkspaceStore& m_store;
    LibraryViewState& m_state;
    FolderSymbolTile* m_folderTile;
    LineLimitedLabel* m_title;
    LineLimitedLabel* m_subtitle;
    DesignButton* m_editFolder;
    DesignButton* m_batchMenu;
    LibrarySearchField* m_search;
    QWidget* m_githubControls;
    QWidget* m_gitlabControls;
    QWidget* m_libraryControls;
    DesignButton* m_autoGroup = nullptr;
    DesignButton* m_sortMenu = nullptr;
    SegmentedControl* m_grouping = nullptr;
    SegmentedControl* m_layoutPicker = nullptr;
    DesignButton* m_addMenu = nullptr;
};
