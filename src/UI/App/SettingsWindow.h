#pragma once

#include <QWidget>

class WorkspaceStore;

// The Settings window: the settings view, built with the application's one store, in a window of its own.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(WorkspaceStore& store, QWidget* parent = nullptr);
};
