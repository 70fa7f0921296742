#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class RepositoryTabButton;
class StripButton;
class WorkspaceStore;

// The strip under the toolbar: the library button, one tab per open repository in the store's tab order,
// then the add-repository and quick-open buttons. It keeps no state of its own and registers no keys
// (the shortcuts its tooltips name belong to the menus). Tabs too wide for the strip scroll sideways; a tab
// the strip's edge cuts through is left out of the row and offered, with every tab out of view, in the
// overflow menu beside the tabs.
class RepositoryTabStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 34;  // a 33-point row and the hairline under it

    RepositoryTabStrip(WorkspaceStore& store, QWidget* parent);

    QList<RepositoryTabButton*> tabs() const { return m_tabs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followStore();
    void updateLibraryButton();
    void updateTabs();
    // The part of the row of tabs in view, in the row's coordinates.
    QRect shownSpan() const;
    void markCutOffTabs();
    void showOverflowMenu();

    WorkspaceStore& m_store;
    StripButton* m_libraryButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QHBoxLayout* m_tabRow = nullptr;
    StripButton* m_overflowButton = nullptr;
    QList<RepositoryTabButton*> m_tabs;
};
