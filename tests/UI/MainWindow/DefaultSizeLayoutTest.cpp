// The main window at its default size with a real repository: what a user reads is shown whole.

#include "MainWindowTestSupport.h"

#include "support/ConflictingBranches.h"

#include "UI/App/KelvoGitApp.h"
#include "UI/MainWindow/MainWindow.h"

#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QSplitter>

namespace {

class DefaultSizeLayout : public DefaultSizeWindowTest {
protected:
    std::unique_ptr<KelvoGitApp> openInWindow() { return openInNewWindow(repo, repoID); }

    // Whether the label shows all its text: wrapped within its height, or on one line within its width.
    static bool showsWholeText(const QLabel& label) {
        if (label.wordWrap()) return label.height() >= label.heightForWidth(label.width());
        return label.width() >= label.sizeHint().width();
    }

    static void settle() { waitFor([] { return false; }, std::chrono::milliseconds(200)); }

    TempRepo repo;
    const QUuid repoID = QUuid::createUuid();
};

// The rows of `list` whose whole height is in view.
int wholeRowsShown(const QListView& list) {
    int rows = 0;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QRect shown = list.visualRect(list.model()->index(row, 0));
        if (shown.height() > 0 && shown.top() >= 0 && shown.bottom() < list.viewport()->height()) ++rows;
    }
    return rows;
}

}  // namespace

TEST_F(DefaultSizeLayout, TheConflictBannersShowTheirWholeTexts) {
    makeConflictingBranches(repo, {"README.md", "src/main.cpp"});
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    const auto app = openInWindow();
    WorkspaceStore& store = app->store();
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && store.activeRepository()->conflictCount() == 2; }));
    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    store.selectWorkingCopyFile(store.activeRepository()->workingCopyFiles.first().id);
    for (const bool consoleOpen : {false, true}) {
        store.setIsBottomDockPresented(consoleOpen);
        settle();
        for (const char* name : {"operationBannerTitle", "operationBannerSubtitle", "diffConflictBannerDetail"}) {
            const auto shown = [&] { return app->mainWindow().findChild<QLabel*>(name); };
            ASSERT_TRUE(waitFor([&] { return shown() && shown()->isVisible(); })) << name;
            EXPECT_TRUE(showsWholeText(*shown())) << name << (consoleOpen ? " with the console open" : "");
        }
    }
}

// With the console open, the changed files of the working copy still show as a list, not a peephole.
TEST_F(DefaultSizeLayout, TheChangedFilesListKeepsItsRowsWithTheConsoleOpen) {
    repo.commitFile("README.md", "# Kelvo\n", "Start");
    for (int index = 0; index < 12; ++index) repo.writeFile(QStringLiteral("notes/draft-%1.md").arg(index), "draft\n");
    const auto app = openInWindow();
    WorkspaceStore& store = app->store();
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && store.activeRepository()->workingCopyFiles.size() == 12; }));
    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
    store.setIsBottomDockPresented(true);
    settle();
    const auto* list = app->mainWindow().findChild<QListView*>("workingCopyList");
    ASSERT_NE(list, nullptr);
    // The two section headers, the staged section's hint, and at least six files.
    EXPECT_GE(wholeRowsShown(*list), 9);
}

// So do a commit's changed files in the history's detail.
TEST_F(DefaultSizeLayout, ACommitsChangedFilesKeepTheirRowsWithTheConsoleOpen) {
    for (int index = 0; index < 10; ++index) repo.writeFile(QStringLiteral("src/part-%1.cpp").arg(index), "part\n");
    repo.stageAll();
    repo.commit("Split the program into parts\n\nEach part gets a file of its own.");
    const auto app = openInWindow();
    WorkspaceStore& store = app->store();
    ASSERT_TRUE(waitFor([&] { return store.activeRepository() && !store.activeRepository()->commits.isEmpty(); }));
    store.setSidebarSelection(RepoSidebarDestination::historyAll());
    store.selectCommit(store.activeRepository()->commits.first().id);
    ASSERT_TRUE(waitFor([&] { return store.selectedCommit() && store.selectedCommit()->changedFiles.size() == 10; }));
    store.setIsBottomDockPresented(true);
    settle();
    const auto* detail = app->mainWindow().findChild<QWidget*>("commitDetailSplitter");
    ASSERT_NE(detail, nullptr);
    const auto* list = detail->findChild<QListView*>("changedFilesList");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->isVisible() && list->model()->rowCount() == 10; }));
    EXPECT_GE(wholeRowsShown(*list), 6);
}

// Each centre view stops growing at its own widest; the room beyond goes to the detail pane, never to an
// empty band between the two, at the default size and on a large screen alike.
TEST_F(DefaultSizeLayout, TheCentreColumnEndsWhereItsViewEndsAndTheDetailTakesTheRest) {
    repo.commitFile("README.md", "# Kelvo\n", "Start the project");
    const auto app = openInWindow();
    WorkspaceStore& store = app->store();
    ASSERT_TRUE(waitFor([&] { return store.activeRepository().has_value(); }));
    MainWindow& window = app->mainWindow();
    const auto* splitter = window.findChild<QSplitter*>("workspaceSplitter");
    ASSERT_TRUE(splitter);
    const QWidget* centre = window.findChild<QWidget*>("centrePane");
    const QWidget* detail = splitter->widget(2);
    for (const QSize& size : {QSize(1440, 900), QSize(2560, 1440)}) {
        window.resize(size);
        const QList<std::pair<const char*, RepoSidebarDestination>> destinations{
            {"working copy", RepoSidebarDestination::workingCopy()},
            {"history", RepoSidebarDestination::historyAll()},
            {"stashes", RepoSidebarDestination::stashes()}};
        for (const auto& [name, destination] : destinations) {
            store.setSidebarSelection(destination);
            settle();
            SCOPED_TRACE(QStringLiteral("%1x%2, %3").arg(size.width()).arg(size.height()).arg(name).toStdString());
            const QWidget* view = centre->layout()->itemAt(0)->widget();
            ASSERT_TRUE(view);
            EXPECT_EQ(view->width(), centre->width()) << "an empty band beside the centre view";
            EXPECT_LE(centre->width(), view->maximumWidth());
            EXPECT_GT(detail->width(), centre->width()) << "the room goes to the detail pane";
            int widths = 0;
            for (int index = 0; index < splitter->count(); ++index)
                if (splitter->widget(index)->isVisible()) widths += splitter->widget(index)->width();
            EXPECT_GE(widths + 2 * splitter->handleWidth(), splitter->width()) << "the columns fill the window";
        }
    }
}
