#pragma once

#include <QWidget>

class WorkspaceStore;

// What the library shows while it holds no repository: the brand, a welcome, the four ways to add
// repositories (open, scan, clone, create on GitHub) and a link to make a folder.
class LibraryWelcomeView final : public QWidget {
    Q_OBJECT

public:
    explicit LibraryWelcomeView(WorkspaceStore& store, QWidget* parent = nullptr);
};
