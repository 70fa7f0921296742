#pragma once

#include <QWidget>

class WorkspaceStore;

// The Settings window: the settings view, built with the application's one store, in a window of its own.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(WorkspaceStore& store, QWidget* parent = nullptr);

protected:
    // Escape closes the window, unless it closed an open drop-down: the drop-down closes as the key is
    // announced, and the key press then still travels from the drop-down's box up to the window.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_escapeClosesDropDown = false;
};
