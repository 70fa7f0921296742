/*
 * Drives the worktrees sheet against a real repository whose entry in the store is written by
 * hand. The worktree rows come from the store, which reads them from git on a refresh, so tests
 * that change worktrees with git load them again before looking at the list. Removing and creating
 * go through the sheet's own controls and are then checked on disk or with git. The row buttons
 * are painted by the delegate, which therefore supplies the places to click.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "UI/Sheets/SegmentedControl.h"
#include "UI/Worktrees/WorktreeRowDelegate.h"
#include "UI/Worktrees/WorktreesManagerSheet.h"
#include "support/TempRepo.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class WorktreesManagerSheetTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        repo.commitFile("a.txt", "one\n", "one");
        repo.createBranch("develop");
        // The store's branches are given by hand, not read from git. The remote one is there to
        // show that the form leaves it out.
        item = RepositoryItem{.name = "app",
                              .localPath = repo.path(),
                              .currentBranch = "main",
                              .branches = {Branch{.name = "main"}, Branch{.name = "develop"},
                                           Branch{.name = "origin/main", .isRemote = true}}};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        // Makes the main repository an open tab, the starting point for the rule about worktrees
        // shown in tabs.
        store->setOpenTabRepositoryIDs({item.id});
    }

    void loadWorktrees() { awaitFuture(store->refreshWorktrees()); }

    // The rectangle of a button the row paints, if the row has it.
    static std::optional<QRect> rowButton(QListView& list, const WorktreeItem& worktree, int row,
                                          WorktreeRowDelegate::Button button) {
        // Rebuilds the option the list would paint the row with. The row must already be laid out,
        // since visualRect() supplies the rectangle, and the worktree passed in must be the one at
        // that row.
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = list.visualRect(list.model()->index(row, 0));
        option.widget = &list;
        return static_cast<WorktreeRowDelegate*>(list.itemDelegate())->buttonRect(option, worktree, button);
    }

    TempRepo repo;
    // Worktrees go to a temporary folder of their own, outside the repository, which is deleted
    // together with the fixture.
    QTemporaryDir trees;
    RepositoryItem item;
};

}  // namespace

TEST_F(WorktreesManagerSheetTest, OnlyWorktreesNoTabShowsCanBeRemovedAndRemovalAsksFirst) {
    repo.git({"worktree", "add", "-b", "side", QDir(trees.path()).filePath("side")});
    loadWorktrees();
    WorktreesManagerSheet sheet(*store);
    present(sheet);
    auto* list = child<QListView>(sheet, "worktreeList");
    ASSERT_EQ(list->model()->rowCount(), 2);
    // git lists the main worktree first. Both items are copies, so side.path can still be checked
    // after the removal has taken the worktree out of the store.
    const WorktreeItem main = store->worktrees()[0];
    const WorktreeItem side = store->worktrees()[1];
    EXPECT_FALSE(rowButton(*list, main, 0, WorktreeRowDelegate::Button::remove)) << "the main worktree";
    EXPECT_TRUE(rowButton(*list, main, 0, WorktreeRowDelegate::Button::openTab));
    const auto remove = rowButton(*list, side, 1, WorktreeRowDelegate::Button::remove);
    ASSERT_TRUE(remove);

    // Cancelled: nothing happens.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, remove->center());
    auto* confirmation = sheet.findChild<QMessageBox*>("removeWorktreeConfirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->text().contains("side"));
    confirmation->button(QMessageBox::Cancel)->click();
    // The condition is never true, so this simply runs the event loop for 200 ms, giving a removal
    // started by mistake the time to show.
    waitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(QFileInfo::exists(side.path));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, remove->center());
    confirmation = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // The cancelled box may still be a child of the sheet, so a lookup by name alone could
        // return it. Only the visible one belongs to the second click.
        for (auto* box : sheet.findChildren<QMessageBox*>("removeWorktreeConfirmation"))
            if (box->isVisible()) confirmation = box;
        return confirmation != nullptr;
    }));
    child<QPushButton>(*confirmation, "confirmRemoveWorktreeButton")->click();
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() == 1; }));
    EXPECT_FALSE(QFileInfo::exists(side.path));

    // A worktree open as a tab keeps its folder.
    TempRepo::GitRun opened = repo.runGit({"worktree", "add", "-b", "tabbed", QDir(trees.path()).filePath("tabbed")});
    ASSERT_EQ(opened.exitCode, 0);
    // The tab is matched to the worktree by its folder, so the path is built exactly as it was for
    // `git worktree add`.
    const RepositoryItem tab{.name = "tabbed", .localPath = QDir(trees.path()).filePath("tabbed")};
    store->mutateRepositories([&](QList<RepositoryItem>& repositories) { repositories.append(tab); });
    store->setOpenTabRepositoryIDs({item.id, tab.id});
    // The sheet is still open from the steps above, so its list has to follow this load by itself.
    loadWorktrees();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(rowButton(*list, store->worktrees()[1], 1, WorktreeRowDelegate::Button::remove));
}

TEST_F(WorktreesManagerSheetTest, TheFormSuggestsAFolderAndCreatesTheWorktree) {
    WorktreesManagerSheet sheet(*store);
    present(sheet);
    auto* mode = child<SegmentedControl>(sheet, "branchModePicker");
    auto* branch = child<QLineEdit>(sheet, "newBranchField");
    auto* existing = child<QComboBox>(sheet, "existingBranchPicker");
    auto* path = child<QLineEdit>(sheet, "worktreePathField");
    auto* create = child<QPushButton>(sheet, "createWorktreeButton");
    auto* open = child<QCheckBox>(sheet, "openInKelvoGitCheckBox");
    // Suggested folders lie beside the repository, named after the repository and the branch.
    const QString parent = QFileInfo(repo.path()).path();

    EXPECT_EQ(existing->count(), 2) << "local branches only";
    EXPECT_EQ(existing->currentText(), "develop") << "not the checked-out branch";
    EXPECT_TRUE(path->text().isEmpty()) << "the branch a field starts with suggests nothing";
    EXPECT_FALSE(create->isEnabled());
    retype(*branch, "   ");
    EXPECT_FALSE(create->isEnabled());
    retype(*branch, " feature/payments ");
    // Spaces around the name are dropped and the slash becomes a dash, so the suggestion stays a
    // single folder: "app" and "feature/payments" give "app-feature-payments".
    EXPECT_EQ(path->text(), parent + "/app-feature-payments");
    EXPECT_TRUE(create->isEnabled());

    // Segment 1 picks an existing branch and segment 0 names a new one. Switching must bring the
    // suggestion along.
    mode->setCurrentIndex(1);
    existing->setCurrentText("main");
    EXPECT_EQ(path->text(), parent + "/app-main");
    mode->setCurrentIndex(0);

    // The box starts ticked, so one click clears it.
    clickCheckBox(*open);
    ASSERT_FALSE(open->isChecked());
    // A typed path replaces the suggestion, which would have put the worktree beside the
    // repository instead of in the folder the fixture cleans up.
    retype(*path, QDir(trees.path()).filePath("payments"));
    create->click();
    // The fields are emptied once the worktree has been created, which makes them the sign to wait
    // for.
    ASSERT_TRUE(waitFor([&] { return branch->text().isEmpty() && path->text().isEmpty(); }));
    // Asking git inside the new folder shows that the branch was created without the spaces typed
    // around it.
    EXPECT_EQ(repo.git({"-C", QDir(trees.path()).filePath("payments"), "branch", "--show-current"}), "feature/payments");
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.last().title, "Created worktree for feature/payments");
    EXPECT_EQ(child<QListView>(sheet, "worktreeList")->model()->rowCount(), 2);
}

TEST_F(WorktreesManagerSheetTest, AChosenFolderTakesTheBranchAsItsLastComponent) {
    WorktreesManagerSheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "newBranchField"), "feature/payments");
    child<QPushButton>(sheet, "chooseWorktreeFolderButton")->click();
    auto* chooser = sheet.findChild<QFileDialog*>("worktreeFolderChooser");
    ASSERT_NE(chooser, nullptr);
    // Emitting the signal stands in for picking a folder, so the test does not depend on the
    // dialog's own controls. The folder chosen is the parent, and the branch is appended to it.
    chooser->fileSelected(trees.path());
    EXPECT_EQ(child<QLineEdit>(sheet, "worktreePathField")->text(), trees.path() + "/feature-payments");
    chooser->reject();
}

TEST_F(WorktreesManagerSheetTest, RowsLoadedForAnotherRepositoryAreNotShown) {
    loadWorktrees();
    const RepositoryItem other{.name = "other", .localPath = "/nonexistent"};
    store->mutateRepositories([&](QList<RepositoryItem>& repositories) { repositories.append(other); });
    WorktreesManagerSheet sheet(*store);
    auto* list = child<QListView>(sheet, "worktreeList");
    EXPECT_EQ(list->model()->rowCount(), 1);
    // Nothing is refreshed after the switch, so the store may still hold the first repository's
    // rows. The list has to drop them on its own.
    store->setActiveRepositoryID(other.id);
    EXPECT_EQ(list->model()->rowCount(), 0);
}
