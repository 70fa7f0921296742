#include "SidebarTestSupport.h"

#include "UI/Sidebar/LogicalFoldersRepoPopover.h"
#include "UI/Sidebar/RepoSidebarHeaderView.h"
#include "UI/Sidebar/RepoSwitcherFilter.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>

namespace {

class RepoSwitcher : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        store->setLogicalFolders({work, empty});
        RepositoryItem api = repositoryNamed("api");
        api.logicalFolderID = work.id;
        api.currentBranch = "feature/payments";
        RepositoryItem web = repositoryNamed("web");
        web.logicalFolderID = work.id;
        RepositoryItem notes = repositoryNamed("notes");
        library = {api, web, notes};
        store->setRepositories(library);
    }

    QStringList names(const std::optional<QUuid>& folder, const QString& filter) const {
        QStringList result;
        for (const RepositoryItem& repository : matchingRepos(*store, folder, filter)) result.append(repository.name);
        return result;
    }

    // The popover's rows: "#TITLE" for a section, the name for a repository.
    static QStringList rows(const RepoSwitcherModel& model) {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto& item = model.row(row);
            result.append(item.isHeader ? "#" + item.title : item.repository.name);
        }
        return result;
    }

    const LogicalFolder work{.name = "Work Projects", .symbolName = "folder.fill"};
    const LogicalFolder empty{.name = "Empty", .symbolName = "tray"};
    QList<RepositoryItem> library;
};

TEST_F(RepoSwitcher, TheFilterMatchesNameBranchOrFolderNameInAnyCase) {
    struct Case {
        std::optional<QUuid> folder;
        const char* filter;
        QStringList names;
    };
    for (const Case& c : {
             Case{work.id, "", {"api", "web"}},
             Case{work.id, " \n ", {"api", "web"}},
             Case{work.id, "API", {"api"}},
             Case{work.id, "payments", {"api"}},
             Case{work.id, "projects", {"api", "web"}},  // part of the folder's name: the whole folder
             Case{work.id, "zzz", {}},
             Case{std::nullopt, "", {"notes"}},
             Case{std::nullopt, "ungrouped", {}},  // not a name of anything
         }) {
        EXPECT_EQ(names(c.folder, c.filter), c.names) << c.filter;
    }
}

TEST_F(RepoSwitcher, ListsFolderSectionsThenUngroupedLeavingEmptyOnesOut) {
    RepoSwitcherModel model(*store);
    EXPECT_EQ(rows(model), QStringList({"#Work Projects", "api", "web", "#Ungrouped", "notes"}));
    model.setFilterText("notes");
    EXPECT_EQ(rows(model), QStringList({"#Ungrouped", "notes"}));
    model.setFilterText("nothing at all");
    EXPECT_TRUE(rows(model).isEmpty());

    // A folder id that names no folder lists the repository nowhere until start-up clears it.
    library[2].logicalFolderID = QUuid::createUuid();
    store->setRepositories(library);
    model.setFilterText("");
    EXPECT_EQ(rows(model), QStringList({"#Work Projects", "api", "web"}));
}

TEST_F(RepoSwitcher, TheHeaderOpensItAndEachChoiceClosesIt) {
    show(library[0]);
    store->setRepositories(library);
    sidebar->show();
    auto* header = sidebar->findChild<RepoSidebarHeaderView*>("repoHeaderBlock");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->folderLine(), "Work Projects");
    EXPECT_EQ(header->repositoryName(), "api");

    header->click();
    ASSERT_TRUE(sidebar->isRepoPopoverPresented());
    LogicalFoldersRepoPopover* popover = sidebar->popover();
    EXPECT_EQ(popover->width(), LogicalFoldersRepoPopover::popoverWidth);
    popover->findChild<QLineEdit*>("repoFilterField")->setText("web");
    EXPECT_EQ(rows(popover->switcherModel()), QStringList({"#Work Projects", "web"}));
    popover->activateRow(1);
    EXPECT_EQ(store->activeRepositoryID(), library[1].id);
    EXPECT_TRUE(waitFor([&] { return !sidebar->isRepoPopoverPresented(); }));

    // Opened again, the filter starts empty.
    header->click();
    ASSERT_TRUE(sidebar->isRepoPopoverPresented());
    EXPECT_TRUE(sidebar->popover()->findChild<QLineEdit*>("repoFilterField")->text().isEmpty());
    QStringList addItems;
    for (QAction* action : sidebar->popover()->addMenu().actions()) addItems.append(action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(addItems, QStringList({"Open Existing Local Folder…", "Scan Folder for Repositories…", "-",
                                     "Clone Repository…", "Create New Local Repository…", "Create on GitHub…", "-",
                                     "New Folder…"}));
    sidebar->popover()->addMenu().findChild<QAction*>("addClone")->trigger();
    EXPECT_TRUE(store->isCloneSheetPresented());
    EXPECT_TRUE(waitFor([&] { return !sidebar->isRepoPopoverPresented(); }));

    header->click();
    sidebar->popover()->findChild<QAbstractButton*>("allRepositoriesButton")->click();
    EXPECT_EQ(store->screenMode(), AppScreenMode::repositoriesLibrary);
    EXPECT_TRUE(waitFor([&] { return !sidebar->isRepoPopoverPresented(); }));
}

}  // namespace
