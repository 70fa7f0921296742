#pragma once

// A store with an empty library for the main window's tests, and library records that need no git: the
// tests set the store's properties directly, so nothing is loaded from disk.

#include "Core/State/StoreTestSupport.h"

#include "UI/App/InitialVisibleFrameConfigurator.h"
#include "UI/App/KelvoGitApp.h"
#include "UI/MainWindow/MainWindow.h"
#include "support/TempRepo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>

class MainWindowTest : public StoreTest {
protected:
    static RepositoryItem repositoryNamed(const QString& name, const QString& branch = QStringLiteral("main"),
                                          std::optional<QUuid> folderID = std::nullopt) {
        return RepositoryItem{.name = name,
                              .localPath = "/nonexistent/kelvo/" + name,
                              .logicalFolderID = folderID,
                              .currentBranch = branch};
    }

    // Shows the repository's workspace the way opening a tab leaves the store, without loading it.
    static void showWorkspaceOf(WorkspaceStore& store, const RepositoryItem& repository) {
        store.setActiveRepositoryID(repository.id);
        store.setScreenMode(AppScreenMode::repositoryWorkspace);
    }

    // Views that were replaced are deleted on a later turn of the event loop.
    static void deleteReplacedViews() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The window as the application opens it on any launch after the first: at its default size, since the
// first launch's frame has already been applied.
class DefaultSizeWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QSettings().setValue(InitialVisibleFrameConfigurator::appliedKey, true);
        QSettings().remove(InitialVisibleFrameConfigurator::frameKey);
    }
    void TearDown() override {
        QSettings().remove(InitialVisibleFrameConfigurator::appliedKey);
        QSettings().remove(InitialVisibleFrameConfigurator::frameKey);
        MainWindowTest::TearDown();
    }

    // Opens `repo`, as the only repository of the library, in a new application's window at the default size.
    static std::unique_ptr<KelvoGitApp> openInNewWindow(const TempRepo& repo, const QUuid& repoID) {
        PersistedWorkspace workspace;
        workspace.repositories = {PersistedRepositoryRef{.id = repoID, .name = "kelvo", .localPath = repo.path()}};
        WorkspacePersistence::save(workspace);
        auto app = std::make_unique<KelvoGitApp>();
        app->store().openRepository(repoID);
        app->mainWindow().show();
        return app;
    }
};
