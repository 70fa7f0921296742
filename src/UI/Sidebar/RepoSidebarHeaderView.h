#pragma once

#include <QAbstractButton>

class WorkspaceStore;

// The block at the top of the sidebar: the brand badge, the active repository's folder (a dot in its colour
// and its name, or "Ungrouped") over the repository's name, and the switcher chevron. A click toggles the
// repository switcher (the sidebar listens to clicked()).
class RepoSidebarHeaderView final : public QAbstractButton {
    Q_OBJECT
public:
    explicit RepoSidebarHeaderView(WorkspaceStore& store, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The two lines shown: the folder line and the repository name.
    QString folderLine() const;
    QString repositoryName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkspaceStore& m_store;
};
