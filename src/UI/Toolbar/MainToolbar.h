#pragma once

#include <QToolBar>

class ElidedLabel;
class QMenu;
class QToolButton;
class WorkspaceStore;

// The main window's toolbar: the window subtitle, then the everyday repository commands: fetch, pull and
// push with their variants, saving and popping a stash, the reflog, the bottom dock's console and terminal,
// and opening the repository in other applications. Every control reads the store and calls one store
// operation or sets one store flag; titles, counts and enabled states follow the store as it changes.
// It registers no keys: the shortcuts its tooltips name are the menus'.
class MainToolbar final : public QToolBar {
    Q_OBJECT
public:
    MainToolbar(WorkspaceStore& store, QWidget* parent);

    // The line under the window title, which the window computes.
    void setSubtitle(const QString& subtitle);

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* makeButton(const QString& objectName, const QString& title, const QString& toolTip);
    void followStore();
    void updateIcons();

    WorkspaceStore& m_store;
    ElidedLabel* m_subtitle = nullptr;
    QToolButton* m_fetch = nullptr;
    QToolButton* m_pull = nullptr;
    QToolButton* m_pullRebase = nullptr;
    QToolButton* m_push = nullptr;
    QToolButton* m_forcePush = nullptr;
    QToolButton* m_saveStash = nullptr;
    QToolButton* m_popStash = nullptr;
    QToolButton* m_reflog = nullptr;
    QToolButton* m_console = nullptr;
    QToolButton* m_terminal = nullptr;
    QMenu* m_terminalMenu = nullptr;
};
