#pragma once

#include <QAbstractButton>
#include <QWidget>

class WorkspaceStore;

// One tool button of the sidebar's footer: a symbol in the accent colour on an accent-tinted rounded
// rectangle while its tool is active, in the secondary colour otherwise.
class SidebarFooterToolButton final : public QAbstractButton {
    Q_OBJECT
public:
    SidebarFooterToolButton(const QString& icon, const QString& help, QWidget* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    QSize sizeHint() const override { return {28, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    bool m_active = false;
};

// The footer row under the sidebar: the terminal, compare, analytics, hooks, identities and undo-history
// tools, sharing the width equally. The terminal, identities and undo buttons light up while the dock shows
// the terminal, the repository's identity differs from its folder's, or the undo history holds an action.
class SidebarFooterView final : public QWidget {
    Q_OBJECT
public:
    explicit SidebarFooterView(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followActiveTools();

    WorkspaceStore& m_store;
    SidebarFooterToolButton* m_terminal;
    SidebarFooterToolButton* m_identities;
    SidebarFooterToolButton* m_undoHistory;
};
