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
// (the shortcuts its tooltips name belong to the menus). Tabs too wide for the strip scroll sideways.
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

    WorkspaceStore& m_store;
    StripButton* m_libraryButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QHBoxLayout* m_tabRow = nullptr;
    QList<RepositoryTabButton*> m_tabs;
};
