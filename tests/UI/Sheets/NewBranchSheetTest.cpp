/*
 * Tests the new branch sheet against a real git repository, from the typed name to the branch that
 * git ends up with. The fixture commits once on main, makes that repository active and waits for
 * the store to load it. A test then presents the sheet, edits the name and confirms or cancels.
 * Creation goes on after the sheet has closed, so tests wait for a toast before they look at the
 * repository. A start point other than the current branch is handed over through the store before
 * the sheet is built.
 */
#include "SheetTestSupport.h"

#include "Core/Models/BranchRef.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Sheets/NewBranchSheet.h"
#include "support/TempRepo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// A store whose active repository is a real one with a first commit on main, loaded.
class NewBranchSheetTest : public SheetTest {
protected:
    // The base part runs first, as the store is used right after it. The commit comes before the
    // refresh so that the load finds main with a commit on it. If the wait fails, the ASSERT makes
    // GoogleTest skip the test body.
    void SetUp() override {
        SheetTest::SetUp();
        repo.commitFile("README.md", "hello\n", "First");
        const RepositoryItem item{.name = "widgets", .localPath = repo.path()};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        auto loaded = store->refreshActiveRepository(true);
        ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    }

    TempRepo repo;
};

TEST_F(NewBranchSheetTest, OpensWithFeatureSlashTickedAndSaysWhereTheBranchStarts) {
    NewBranchSheet sheet(*store);
    present(sheet);

    EXPECT_EQ(child<QLineEdit>(sheet, "branchNameField")->text(), "feature/");
    EXPECT_TRUE(child<QCheckBox>(sheet, "checkoutCheckBox")->isChecked());
    EXPECT_FALSE(child<QPushButton>(sheet, "createBranchButton")->isEnabled()) << "a group needs its branch name";
    EXPECT_FALSE(child<QLabel>(sheet, "branchNameProblem")->isVisible()) << "without a message while it is typed";
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Starting from main in widgets");

    // With no active repository, both parts of the subtitle fall back: "main" becomes "HEAD" and
    // "widgets" becomes "Repository". The sheet is not reopened in between.
    store->setActiveRepositoryID(std::nullopt);
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Starting from HEAD in Repository")
        << "follows the store while open";
}

TEST_F(NewBranchSheetTest, TypingContinuesAfterTheFeaturePrefix) {
    NewBranchSheet sheet(*store);
    present(sheet);
    auto* name = child<QLineEdit>(sheet, "branchNameField");
    EXPECT_TRUE(name->hasFocus());
    // A selected prefix would be replaced by the first key typed. The cursor must therefore stand
    // behind it with nothing selected, at position 8, the length of "feature/".
    EXPECT_FALSE(name->hasSelectedText());
    EXPECT_EQ(name->cursorPosition(), 8);

    QTest::keyClicks(name, "login");
    EXPECT_EQ(name->text(), "feature/login");
}

TEST_F(NewBranchSheetTest, ABlankNameOrOneGitWouldReadAsAnOptionCannotBeCreated) {
    NewBranchSheet sheet(*store);
    present(sheet);
    auto* name = child<QLineEdit>(sheet, "branchNameField");
    auto* create = child<QPushButton>(sheet, "createBranchButton");
    auto* problem = child<LineLimitedLabel>(sheet, "branchNameProblem");

    retype(*name, "  ");
    EXPECT_FALSE(create->isEnabled());
    EXPECT_FALSE(problem->isVisible()) << "emptiness disables without a message";
    retype(*name, "x");
    EXPECT_TRUE(create->isEnabled());

    // The leading space must not hide the dash: the name is judged without its outer spaces, as
    // "--force", and the message quotes it that way.
    retype(*name, " --force");
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->fullText(), "The branch name \u201C--force\u201D begins with \u201C-\u201D, which git would read as an option.");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());

    // A dash is refused only at the start of the name, so "fix-1" is accepted and the earlier
    // message goes away.
    retype(*name, "fix-1");
    EXPECT_TRUE(create->isEnabled());
    EXPECT_FALSE(problem->isVisible());
}

TEST_F(NewBranchSheetTest, ANameThatClashesWithABranchOrBreaksGitsRulesCannotBeCreatedAndSaysWhy) {
    // Git's branch names work like paths, so "feature" cannot exist beside "feature/login", nor
    // "fix" beside "fix/crash". One branch of each kind covers both directions of the clash.
    repo.createBranch("feature");
    repo.createBranch("fix/crash");
    // The branches were made behind the store's back, after the load in SetUp. Without another
    // refresh the sheet would not know of them and would find no clash.
    auto loaded = store->refreshActiveRepository(true);
    ASSERT_TRUE(waitFor([&] { return loaded.isFinished(); }));
    NewBranchSheet sheet(*store);
    present(sheet);
    auto* name = child<QLineEdit>(sheet, "branchNameField");
    auto* create = child<QPushButton>(sheet, "createBranchButton");
    auto* problem = child<LineLimitedLabel>(sheet, "branchNameProblem");

    const QString underFeature = "A branch named \u201Cfeature\u201D exists, so no branch can start with \u201Cfeature/\u201D.";
    EXPECT_FALSE(create->isEnabled()) << "the prefilled group cannot exist beside the branch";
    EXPECT_EQ(problem->fullText(), underFeature);
    EXPECT_TRUE(problem->isVisible());

    // One typed name and the message expected for it. The loop takes both the button's state and
    // the message's visibility from whether the message is empty.
    struct Case {
        const char* typed;
        const char* problem;  // empty: the name can be created
    };
    // The last three must pass: "fix/crash-2" is a sibling of "fix/crash", "feature-2" shares
    // letters with "feature" but no slash follows them, and "my fix" has a space that becomes a
    // hyphen on creation. " main " clashes only once its outer spaces are dropped.
    for (const Case& c : {
             Case{"feature/login", "A branch named \u201Cfeature\u201D exists, so no branch can start with \u201Cfeature/\u201D."},
             Case{"fix", "A branch \u201Cfix/crash\u201D exists, so no branch can be named \u201Cfix\u201D."},
             Case{" main ", "A branch named \u201Cmain\u201D already exists."},
             Case{"a..b", "A branch name cannot contain \u201C..\u201D."},
             Case{"wip:1", "A branch name cannot contain \u201C:\u201D."},
             Case{"docs.lock", "No part of a branch name can end with \u201C.lock\u201D."},
             Case{"fix/crash-2", ""},
             Case{"feature-2", ""},
             Case{"my fix", ""},
         }) {
        // The messages contain curly quotes, which take several bytes each in UTF-8, so the
        // literals are decoded as UTF-8 rather than Latin-1.
        retype(*name, QString::fromUtf8(c.typed));
        const QString expected = QString::fromUtf8(c.problem);
        EXPECT_EQ(create->isEnabled(), expected.isEmpty()) << c.typed;
        EXPECT_EQ(problem->isVisible(), !expected.isEmpty()) << c.typed;
        if (!expected.isEmpty()) {
            EXPECT_EQ(problem->fullText(), expected) << c.typed;
        }
    }

    // Unlike "feature/" above, no branch is named "release", so the unfinished group only disables
    // the button.
    retype(*name, "release/");
    EXPECT_FALSE(create->isEnabled()) << "a group without its branch yet";
    EXPECT_FALSE(problem->isVisible()) << "still being typed: no message";
}

TEST_F(NewBranchSheetTest, ReturnCreatesTheBranchAsTheStoreCleansItAndSwitchesToIt) {
    NewBranchSheet sheet(*store);
    present(sheet);
    // Outer spaces are dropped and inner ones become hyphens, so "  my new branch " ends up as
    // "my-new-branch".
    retype(*child<QLineEdit>(sheet, "branchNameField"), "  my new branch ");

    QTest::keyClick(child<QLineEdit>(sheet, "branchNameField"), Qt::Key_Return);

    EXPECT_FALSE(sheet.isVisible()) << "closes at once";
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // The sheet is gone before git has finished. Waiting for the toast keeps the checks below from
    // reading the repository too early.
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Created branch my-new-branch");
    EXPECT_EQ(repo.currentBranch(), "my-new-branch");
}

TEST_F(NewBranchSheetTest, WithTheBoxClearedTheBranchIsCreatedWithoutSwitching) {
    NewBranchSheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "branchNameField"), "feature/later");
    clickCheckBox(*child<QCheckBox>(sheet, "checkoutCheckBox"));

    QTest::mouseClick(child<QPushButton>(sheet, "createBranchButton"), Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_TRUE(repo.branches().contains("feature/later"));
    // The new branch exists, but the repository is still on main, which is the whole effect of the
    // cleared box.
    EXPECT_EQ(repo.currentBranch(), "main");
}

TEST_F(NewBranchSheetTest, EscapeClosesWithoutCreatingAnything) {
    NewBranchSheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "branchNameField"), "never");

    QTest::keyClick(child<QLineEdit>(sheet, "branchNameField"), Qt::Key_Escape);

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // The condition is never true, so this simply lets 300 ms pass. A branch created by mistake
    // would appear late, and checking at once could miss it.
    waitFor([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(repo.branches(), QStringList{"main"});
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace

TEST_F(NewBranchSheetTest, StartsTheBranchAtTheCommitItWasOpenedForThenForgetsIt) {
    const QString first = repo.head();
    // The second commit moves main away from the first. Without it, a sheet that ignored the start
    // point would still create the branch at the expected commit.
    repo.commitFile("README.md", "hello again\n", "Second");
    store->presentNewBranchSheet(first);
    EXPECT_TRUE(store->isNewBranchSheetPresented());
    NewBranchSheet sheet(*store);
    present(sheet);
    // A commit given by its hash is shown by the first seven characters only.
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Starting from " + first.left(7) + " in widgets");

    retype(*child<QLineEdit>(sheet, "branchNameField"), "from-first");
    QTest::mouseClick(child<QPushButton>(sheet, "createBranchButton"), Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_FALSE(toasts.last().isError) << toasts.last().title.toStdString();
    EXPECT_EQ(repo.git({"rev-parse", "from-first"}), first);
    EXPECT_EQ(repo.currentBranch(), "from-first");
    // The sheet object still exists here, so it is the closing that clears the start point and not
    // the destructor.
    EXPECT_EQ(store->newBranchStartPoint(), "") << "closing the sheet forgets the start point";
}

TEST_F(NewBranchSheetTest, StartsTheBranchAtABranchNamedLikeACommitsHashGivenInFull) {
    const QString first = repo.head();
    const QString second = repo.commitFile("README.md", "hello again\n", "Second");
    // Creates a branch whose name is the first commit's full hash but which points at the second
    // commit. Git reads a bare full hash as the commit, so only the full ref can mean the branch.
    repo.git({"branch", first, second});
    awaitFuture(store->refreshActiveRepository(true));
    store->presentNewBranchSheet(fullBranchRef(first));
    NewBranchSheet sheet(*store);
    present(sheet);
    // The name is shown whole, not cut to seven characters like a hash, because the start point is
    // a branch.
    EXPECT_EQ(child<QLabel>(sheet, "subtitleLabel")->text(), "Starting from " + first + " in widgets");

    retype(*child<QLineEdit>(sheet, "branchNameField"), "from-branch");
    QTest::mouseClick(child<QPushButton>(sheet, "createBranchButton"), Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_FALSE(toasts.last().isError) << toasts.last().title.toStdString();
    EXPECT_EQ(repo.git({"rev-parse", "refs/heads/from-branch"}), second) << "the branch's commit, not the hash's";
}

TEST_F(NewBranchSheetTest, AStartPointGitWouldReadAsAnOptionIsRefused) {
    // Calls the store directly, without a sheet, so the refusal checked here is made below the
    // user interface. It must arrive as an error toast, and no branch may be left behind.
    store->createBranch("safe", /*checkout*/ false, QStringLiteral("--orphan"));
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_TRUE(toasts.last().isError);
    EXPECT_FALSE(repo.branches().contains("safe"));
}
