#pragma once

#include <QMainWindow>

class MainSplitView;
class WorkspaceStore;

// The application's one main window: the split view as its content, the toolbar with the window subtitle
// and the tab strip under it. Its title follows the split view. Its default size is the size the window
// opens at on every launch after the first; the minimum keeps the split view usable.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumWindowSize{1040, 650};

    explicit MainWindow(WorkspaceStore& store, QWidget* parent = nullptr);

    MainSplitView& splitView() const { return *m_splitView; }

    // Shows the window, out of the task bar when minimised, and asks the desktop to put it in front.
    void bringToFront();

private:
    // Builds the window chrome that other areas provide, in the order it stacks: the toolbar, the tab strip,
    // the toast overlay, the sheets and the confirmation dialogs. (The menus, which reach the application's
    // other windows, are installed by the application.)
    void attachChrome();

    WorkspaceStore& m_store;
    MainSplitView* m_splitView;
};
