#pragma once

#include <QWidget>

class QPushButton;
class WorkspaceStore;

// What the library shows while it holds no repository: the brand, a welcome, the four ways to add
// repositories (open, scan, clone, create on GitHub) and a link to make a folder.
class LibraryWelcomeView final : public QWidget {
    Q_OBJECT

public:
    explicit LibraryWelcomeView(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The link's accent, chosen for the appearance in force.
    void refreshNewFolderColors();

    QPushButton* m_newFolder = nullptr;
};
