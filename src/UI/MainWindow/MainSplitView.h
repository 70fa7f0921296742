#pragma once

#include <QString>
#include <QWidget>

class CentrePaneView;
class DetailPaneView;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class SpringReveal;
class WorkspaceStore;

// The content of the main window. It shows the repository library, or the three-column workspace of the
// active repository (sidebar | centre | detail), with the bottom dock under either across the full width.
// What it shows follows the store alone: the workspace needs the workspace screen mode and an active
// repository, anything else shows the library. It also answers the window's title and subtitle, and
// starts the load a newly chosen sidebar destination needs.
//
// The column visibility is this view's own state: it outlives a visit to the library, so a sidebar the
// user hid stays hidden when the workspace comes back, and a new window starts with every column shown.
// The library's view is built anew for each visit, so its own state (collapsed sections, the hosting
// tabs' choices) starts afresh each time.
class MainSplitView final : public QWidget {
    Q_OBJECT
public:
    enum class ColumnVisibility {
        all,           // sidebar, centre and detail
        doubleColumn,  // centre and detail; the sidebar is hidden
    };

    explicit MainSplitView(WorkspaceStore& store, QWidget* parent = nullptr);

    bool isShowingWorkspace() const;

    // "Repositories" over the library, the active repository's name over its workspace.
    QString windowTitleText() const;
    // Over the library "12 repositories · 3 folders"; over a workspace the repository's folder ("Ungrouped"
    // for none), " — " and its current branch.
    QString windowSubtitleText() const;

    ColumnVisibility columnVisibility() const { return m_columnVisibility; }
    void setColumnVisibility(ColumnVisibility visibility);
    void toggleSidebar();

signals:
    // The title or the subtitle may read differently now.
    void titlesChanged();
    void columnVisibilityChanged();

private:
    void followScreen();
    void followDock();
    void buildWorkspace();
    void applyColumnVisibility();

    WorkspaceStore& m_store;
    QVBoxLayout* m_layout;
    QStackedWidget* m_screens;
    // Built each time the library is shown, dropped when the workspace is.
    QWidget* m_library = nullptr;
    // Built the first time the workspace is shown, then kept with its column state.
    QSplitter* m_workspace = nullptr;
    QWidget* m_sidebar = nullptr;
    CentrePaneView* m_centrePane = nullptr;
    DetailPaneView* m_detailPane = nullptr;
    // The dock comes in from the bottom edge and goes out there along the spring. It is built anew each
    // time it comes in, so its own state lasts only while it is shown, and deleted once it is out.
    SpringReveal* m_dock;
    ColumnVisibility m_columnVisibility = ColumnVisibility::all;
};
