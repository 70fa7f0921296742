// Renders the main window in its typical states, from a temporary workspace file and temporary git
// repositories. Each test checks that the window renders at its size; with KELVO_SCREENSHOT_DIR set (see
// scripts/screenshots) it also saves the image there, to be looked at.

#include "MainWindowTestSupport.h"

#include "support/ConflictingBranches.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"

#include "UI/App/KelvoGitApp.h"
#include "UI/MainWindow/MainSplitView.h"
#include "UI/MainWindow/MainWindow.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

// The window as the application opens it, menus included, at its default size.
class MainWindowScreenshots : public DefaultSizeWindowTest {
protected:
    // Three repositories, two of them in the folder "Work"; "kelvo" has a branch, a tag, a stash and a change.
    void writeLibrary() {
        const QUuid work = QUuid::createUuid();
        kelvo.commitFile("README.md", "# Kelvo\n", "Start the project");
        kelvo.commitFile("src/main.cpp", "int main() {}\n", "Add the entry point");
        kelvo.tag("v0.1");
        kelvo.createBranch("feature/sidebar");
        kelvo.writeFile("README.md", "# Kelvo\n\nA stash.\n");
        kelvo.stash("half-done readme");
        kelvo.writeFile("src/main.cpp", "int main() { return 0; }\n");
        tools.commitFile("Makefile", "all:\n", "Build file");
        notes.commitFile("notes.md", "- one\n", "First note");

        PersistedWorkspace workspace;
        workspace.logicalFolders = {
            PersistedLogicalFolder{.id = work, .name = "Work", .symbolName = "folder.fill", .tintRawValue = "ocean"},
            PersistedLogicalFolder{.id = QUuid::createUuid(), .name = "Side projects", .symbolName = "sparkles",
                                   .tintRawValue = "coral"},
        };
        workspace.repositories = {
            PersistedRepositoryRef{.id = kelvoID, .name = "kelvo", .localPath = kelvo.path(), .logicalFolderID = work},
            PersistedRepositoryRef{.id = QUuid::createUuid(), .name = "tools", .localPath = tools.path(),
                                   .logicalFolderID = work},
            PersistedRepositoryRef{.id = QUuid::createUuid(), .name = "notes", .localPath = notes.path()},
        };
        WorkspacePersistence::save(workspace);
    }

    static void render(MainWindow& window, const QString& name) {
        window.show();
        waitFor([] { return false; }, std::chrono::milliseconds(200));  // layouts and deferred deletes
        const QImage image = ScreenshotSupport::save(window, name);
        EXPECT_EQ(image.size() / image.devicePixelRatio(), MainWindow::defaultSize) << name.toStdString();
        // The title and subtitle live outside the content that a grab shows.
        if (qEnvironmentVariableIsSet("KELVO_SCREENSHOT_DIR"))
            qInfo().noquote() << name + ".png:" << window.windowTitle() << "|" << window.splitView().windowSubtitleText();
    }
    static void renderInEachAppearance(MainWindow& window, const QString& name) {
        inEachAppearance([&](const QString& suffix) { render(window, name + suffix); });
    }

    TempRepo kelvo, tools, notes;
    const QUuid kelvoID = QUuid::createUuid();
};

TEST_F(MainWindowScreenshots, EmptyLibrary) {
    KelvoGitApp app;
    renderInEachAppearance(app.mainWindow(), "library-empty");
}

TEST_F(MainWindowScreenshots, LibraryAndOpenRepository) {
    writeLibrary();
    KelvoGitApp app;
    WorkspaceStore& store = app.store();
    MainWindow& window = app.mainWindow();
    renderInEachAppearance(window, "library");

    store.openRepository(kelvoID);
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && !store.activeRepository()->currentBranch.isEmpty(); }));
    store.showToast("Opened kelvo", "folder.fill");
    renderInEachAppearance(window, "repository");

    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    store.setIsBottomDockPresented(true);
    renderInEachAppearance(window, "repository-history-dock");
}

// A merge stopped on conflicts, at the default size: the operation banner, the conflicted files with a
// conflicted file's banner in the diff, then the console open below, and git's several lines in a toast;
// light and dark.
TEST_F(MainWindowScreenshots, MergeConflictWithConsole) {
    makeConflictingBranches(kelvo, {"README.md", "src/main.cpp", "docs/guide.md", "CHANGELOG.md"});
    ASSERT_NE(kelvo.runGit({"merge", "other"}).exitCode, 0);
    for (int index = 0; index < 9; ++index) kelvo.writeFile(QStringLiteral("notes/draft-%1.md").arg(index), "draft\n");
    PersistedWorkspace workspace;
    workspace.repositories = {PersistedRepositoryRef{.id = kelvoID, .name = "kelvo", .localPath = kelvo.path()}};
    WorkspacePersistence::save(workspace);
    KelvoGitApp app;
    WorkspaceStore& store = app.store();
    MainWindow& window = app.mainWindow();
    store.openRepository(kelvoID);
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && store.activeRepository()->conflictCount() == 4; }));
    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    store.selectWorkingCopyFile(store.activeRepository()->workingCopyFiles.first().id);
    inEachAppearance([&](const QString& suffix) {
        store.setIsBottomDockPresented(false);
        render(window, "conflict" + suffix);
        store.setIsBottomDockPresented(true);
        store.showToast("Auto-merging CHANGELOG.md\nCONFLICT (content): Merge conflict in CHANGELOG.md\n"
                        "Auto-merging README.md\nCONFLICT (content): Merge conflict in README.md\n"
                        "Automatic merge failed; fix conflicts and then commit the result.",
                        "exclamationmark.triangle.fill", true);
        waitFor([] { return false; }, std::chrono::milliseconds(300));  // the toast slides in
        render(window, "conflict-console-toast" + suffix);
    });
}

TEST_F(MainWindowScreenshots, RepositoryDeletedWhileOpen) {
    writeLibrary();
    KelvoGitApp app;
    WorkspaceStore& store = app.store();
    MainWindow& window = app.mainWindow();
    store.openRepository(kelvoID);
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && store.activeRepository()->currentBranch == "main"; }));

    ASSERT_TRUE(QDir(kelvo.path()).removeRecursively());
    ASSERT_TRUE(waitFor([&] { return store.isRepositoryMissing(kelvoID); }));
    // What was loaded last is not offered to act on: the working copy says the folder is missing.
    EXPECT_EQ(window.findChild<QLabel*>("workingCopyCleanTitle")->text(), "Folder Missing");
    inEachAppearance([&](const QString& suffix) {
        store.refreshActiveRepository(/*silent*/ false);
        render(window, "repository-missing" + suffix);
    });
    store.setScreenMode(AppScreenMode::repositoriesLibrary);
    renderInEachAppearance(window, "library-missing");
}

} // namespace

namespace {

// Twelve open repositories, some with long names and branches, two whose folder is missing, the active one
// far to the right.
TEST_F(MainWindowScreenshots, TwelveTabs) {
    WorkspaceStore store;
    const LogicalFolder work{.name = "Work", .tint = FolderTint::ocean};
    store.setLogicalFolders({work});
    QList<RepositoryItem> repositories;
    for (int index = 0; index < 12; ++index) {
        const bool isLong = index % 4 == 1;
        RepositoryItem item = repositoryNamed(isLong ? QStringLiteral("platform-infrastructure-%1").arg(index)
                                                     : QStringLiteral("repo-%1").arg(index),
                                              isLong ? QStringLiteral("feature/JIRA-4521-rework-the-session-token-refresh")
                                                     : QStringLiteral("main"),
                                              index % 3 == 0 ? std::optional<QUuid>(work.id) : std::nullopt);
        if (index % 5 == 2) item.workingCopyFiles = {FileChange{.path = "a.txt"}, FileChange{.path = "b.txt"}};
        repositories << item;
    }
    store.setRepositories(repositories);
    QList<QUuid> ids;
    for (const RepositoryItem& item : repositories) ids << item.id;
    store.setOpenTabRepositoryIDs(ids);
    store.setMissingRepositoryIDs({repositories[4].id, repositories[7].id});
    showWorkspaceOf(store, repositories[9]);

    MainWindow window(store);
    renderInEachAppearance(window, "tabs-twelve");
}

}  // namespace
