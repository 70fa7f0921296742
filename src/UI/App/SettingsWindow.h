#pragma once

#include <QWidget>

class WorkspaceStore;

// The Settings window: the settings view, built with the application's one store, in a window of its own.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    // Escape closes the window when no control inside took it: an open drop-down takes it to close itself.
    void keyPressEvent(QKeyEvent* event) override;
};
