/*
 * Tests the new stash sheet against a real git repository, from the counted files to the resulting
 * stash list. The fixture sets up an active repository with one commit but leaves loading to the
 * test, which first puts the working copy in the state it needs. The store knows the files only as
 * of its last refresh, so each change made on disk is followed by a reload before the sheet's
 * count is checked. Stashing goes on after the sheet has closed, so tests wait for the toast.
 */
#include "SheetTestSupport.h"

#include "UI/Sheets/NewStashSheet.h"
#include "support/TempRepo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// A store whose active repository is a real one with a first commit on main; reload() loads it.
class NewStashSheetTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        repo.commitFile("README.md", "hello\n", "First");
        const RepositoryItem item{.name = "widgets", .localPath = repo.path()};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
    }

    // Waits until the store has read the repository again. A failed wait ends only this helper,
    // and the calling test goes on.
    void reload() {
        auto loaded = store->refreshActiveRepository(true);
        ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    }

    // A tracked change and an untracked file.
    void makeChanges() {
        // README.md was committed in SetUp, so this is a change to a tracked file, while new.txt
        // is unknown to git. Together they make the count of 2.
        repo.writeFile("README.md", "changed\n");
        repo.writeFile("new.txt", "new\n");
        reload();
    }

    TempRepo repo;
};

TEST_F(NewStashSheetTest, OpensEmptyTickedAndEnabledAndCountsTheWorkingCopy) {
    makeChanges();
    NewStashSheet sheet(*store);
    present(sheet);

    EXPECT_TRUE(child<QLineEdit>(sheet, "stashMessageField")->text().isEmpty());
    EXPECT_TRUE(child<QCheckBox>(sheet, "includeUntrackedCheckBox")->isChecked());
    EXPECT_TRUE(child<QPushButton>(sheet, "saveStashButton")->isEnabled());
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Temporarily store 2 working copy file(s) from main.");

    // README.md now has a staged change and an unstaged one on top. Counting the entries of each
    // side would give 3 with new.txt, but the sheet must still say 2.
    repo.stage({"README.md"});
    repo.writeFile("README.md", "changed again\n");
    reload();
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Temporarily store 2 working copy file(s) from main.")
        << "a partly staged file is one file";

    store->setActiveRepositoryID(std::nullopt);
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Temporarily store 0 working copy file(s) from HEAD.");
}

TEST_F(NewStashSheetTest, ReturnStashesWithTheMessageAndTheUntrackedFiles) {
    makeChanges();
    NewStashSheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "stashMessageField"), "  half done ");

    QTest::keyClick(child<QLineEdit>(sheet, "stashMessageField"), Qt::Key_Return);

    EXPECT_FALSE(sheet.isVisible()) << "closes at once";
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Saved stash");
    ASSERT_EQ(repo.stashList().size(), 1);
    // Git puts its own text, such as the branch, before the message, so only the end is compared.
    // This also shows that the trailing space was dropped.
    EXPECT_TRUE(repo.stashList().first().endsWith("half done"));
    EXPECT_FALSE(repo.fileExists("new.txt")) << "the untracked file went into the stash";
}

TEST_F(NewStashSheetTest, WithTheBoxClearedUntrackedFilesStayAndABlankMessageStillStashes) {
    makeChanges();
    NewStashSheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "stashMessageField"), "   ");
    clickCheckBox(*child<QCheckBox>(sheet, "includeUntrackedCheckBox"));

    QTest::mouseClick(child<QPushButton>(sheet, "saveStashButton"), Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(repo.stashList().size(), 1);
    EXPECT_TRUE(repo.fileExists("new.txt"));
    // The tracked file is back at its committed content, so its change was stashed although the
    // message was blank and new.txt stayed.
    EXPECT_EQ(repo.readFile("README.md"), "hello\n");
}

TEST_F(NewStashSheetTest, ACleanWorkingCopyClosesTheSheetWithTheStoresRefusal) {
    reload();
    NewStashSheet sheet(*store);
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Temporarily store 0 working copy file(s) from main.");

    // The button can be clicked even with nothing to stash. The sheet closes first, and the
    // refusal comes afterwards as an error toast.
    QTest::mouseClick(child<QPushButton>(sheet, "saveStashButton"), Qt::LeftButton);

    EXPECT_FALSE(sheet.isVisible());
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Working copy is clean \u2014 nothing to stash");
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_TRUE(repo.stashList().isEmpty());
}

TEST_F(NewStashSheetTest, EscapeClosesWithoutStashing) {
    makeChanges();
    NewStashSheet sheet(*store);
    present(sheet);

    QTest::keyClick(child<QLineEdit>(sheet, "stashMessageField"), Qt::Key_Escape);

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // Lets 300 ms pass so that a stash started by mistake has time to appear before the list is
    // read.
    waitFor([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(repo.stashList().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
