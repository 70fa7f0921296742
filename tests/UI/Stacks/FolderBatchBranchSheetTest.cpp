#include "UI/Sheets/SheetTestSupport.h"

#include "UI/Stacks/FolderBatchBranchSheet.h"
#include "UI/Stacks/FolderBatchRepoRows.h"
#include "support/TempRepo.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <memory>
#include <vector>

namespace {

class FolderBatchBranchSheetTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        folder.name = "Clients";
        folder.symbolName = "folder.fill";
    }

    RepositoryItem file(const QString& name, const QString& path, bool inFolder = true) {
        RepositoryItem item{.name = name, .localPath = path, .currentBranch = "main"};
        if (inFolder) item.logicalFolderID = folder.id;
        store->mutateRepositories([&item](QList<RepositoryItem>& list) { list.append(item); });
        return item;
    }

    static QString text(const QWidget& sheet, const char* name) { return child<QLabel>(sheet, name)->text(); }

    static FolderBatchRepoRowsModel& rows(const QWidget& sheet) {
        return *static_cast<FolderBatchRepoRowsModel*>(child<QListView>(sheet, "repositoryList")->model());
    }

    LogicalFolder folder;
};

TEST_F(FolderBatchBranchSheetTest, ApplyNeedsANameAndAChosenRepository) {
    file("api", "/nonexistent/api");
    file("web", "/nonexistent/web");
    file("elsewhere", "/nonexistent/elsewhere", /*inFolder*/ false);
    FolderBatchBranchSheet sheet(*store, folder);
    present(sheet);
    auto* apply = child<QPushButton>(sheet, "applyButton");
    auto* name = child<QLineEdit>(sheet, "branchNameField");
    auto* list = child<QListView>(sheet, "repositoryList");

    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(text(sheet, "targetCountLabel"), "Target Repositories (2/2)");
    EXPECT_EQ(apply->text(), "Apply Across 2 Repo(s)");
    EXPECT_FALSE(apply->isEnabled());
    retype(*name, "   ");
    EXPECT_FALSE(apply->isEnabled());
    retype(*name, "feature x");
    EXPECT_TRUE(apply->isEnabled());

    QTest::mouseClick(child<QPushButton>(sheet, "selectNoneButton"), Qt::LeftButton);
    EXPECT_EQ(text(sheet, "targetCountLabel"), "Target Repositories (0/2)");
    EXPECT_EQ(apply->text(), "Apply Across 0 Repo(s)");
    EXPECT_FALSE(apply->isEnabled());

    const QRect firstRow = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      FolderBatchRepoRowDelegate::checkBoxRect(firstRow).center());
    EXPECT_EQ(text(sheet, "targetCountLabel"), "Target Repositories (1/2)");
    EXPECT_TRUE(rows(sheet).isSelected(0));
    EXPECT_FALSE(rows(sheet).isSelected(1));
    EXPECT_TRUE(apply->isEnabled());

    store->setIsRunningFolderBatch(true);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(child<QWidget>(sheet, "runningLabel")->isVisibleTo(&sheet));
}

TEST_F(FolderBatchBranchSheetTest, AnEmptyFolderOffersNothing) {
    FolderBatchBranchSheet sheet(*store, folder);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "branchNameField"), "topic");
    EXPECT_EQ(text(sheet, "targetCountLabel"), "Target Repositories (0/0)");
    EXPECT_FALSE(child<QPushButton>(sheet, "applyButton")->isEnabled());
}

// A file staged and changed again has two records, one for each side, and is one dirty file.
TEST_F(FolderBatchBranchSheetTest, RowsCountDirtyFilesNotChangeRecords) {
    struct Case {
        const char* name;
        QList<FileChange> files;
        const char* detail;
    };
    const QList<Case> cases{
        {"clean", {}, "Current: main"},
        {"partly staged",
         {FileChange{.path = "a.txt", .isStaged = true}, FileChange{.path = "a.txt"},
          FileChange{.path = "b.txt", .status = FileStatus::untracked}},
         "Current: main \u00B7 2 dirty"},
        {"renamed and changed",
         {FileChange{.path = "new.txt", .oldPath = "old.txt", .status = FileStatus::renamed, .isStaged = true},
          FileChange{.path = "new.txt"}},
         "Current: main \u00B7 1 dirty"},
    };
    for (const Case& c : cases) {
        file(QString::fromLatin1(c.name), "/nonexistent/" + QString::fromLatin1(c.name));
        store->mutateRepositories([&](QList<RepositoryItem>& list) { list.last().workingCopyFiles = c.files; });
    }
    FolderBatchBranchSheet sheet(*store, folder);
    present(sheet);
    for (int row = 0; row < int(cases.size()); ++row)
        EXPECT_EQ(rows(sheet).detail(row), QString::fromUtf8(cases[row].detail)) << cases[row].name;
}

TEST_F(FolderBatchBranchSheetTest, RowsShowTheOutcomeOfTheirNameFromTheSheetsOwnRun) {
    std::vector<std::unique_ptr<TempRepo>> repos;
    for (const char* name : {"api", "web"}) {
        repos.push_back(std::make_unique<TempRepo>());
        repos.back()->commitAllowEmpty("root");
        file(QString::fromLatin1(name), repos.back()->path());
    }
    file("web", "/nonexistent/second-web");  // the same name: shows the first result of that name
    FolderBatchBranchSheet sheet(*store, folder);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "branchNameField"), "new topic");
    QTest::mouseClick(child<QPushButton>(sheet, "applyButton"), Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return rows(sheet).result(0).has_value(); }));
    EXPECT_EQ(rows(sheet).result(0)->message, "Created & checked out new-topic");
    EXPECT_EQ(rows(sheet).result(2), rows(sheet).result(1));
    EXPECT_EQ(repos[0]->currentBranch(), "new-topic");
    ASSERT_TRUE(waitFor([&] { return !store->isRunningFolderBatch(); }));
}

}  // namespace
