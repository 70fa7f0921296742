#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

class MainWindow;
class SettingsWindow;
class WorkspaceStore;

// The application: the one WorkspaceStore and its two windows, the main window and the Settings window.
// The store is made the first time anything asks for it (normally the main window's content at launch) and
// lives until the application object goes; every window and menu shares it. Once it exists, the
// application saves the workspace at quit, once: the file watcher stops, then the workspace file is
// written before the process ends.
class KelvoGitApp final : public QObject {
    Q_OBJECT
public:
    explicit KelvoGitApp(QObject* parent = nullptr);
    ~KelvoGitApp() override;

    WorkspaceStore& store();
    bool hasStore() const { return m_store != nullptr; }

    // Built on first use. On the first launch for this user account it fills the screen when first shown.
    MainWindow& mainWindow();
    SettingsWindow& settingsWindow();
    void showSettingsWindow();

    // A launch's arguments, this process's own or those a later launch handed over: brings the main window
    // to the front and gives every URL among them to the store, which decides what a link does.
    void openLaunchArguments(const QStringList& arguments);

    // The arguments that are URLs (they name a scheme), in order; paths and options are not.
    static QList<QUrl> urlsInArguments(const QStringList& arguments);

private:
    // The menu bar of the main window, with the services it reaches outside the store.
    void installMenus(MainWindow& window);

    // Declared first, so the windows that use it are destroyed before it.
    std::unique_ptr<WorkspaceStore> m_store;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
};
