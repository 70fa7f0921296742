/*
 * Checks what the two creation sheets are filled with when they open and when their buttons become
 * usable. The pull request sheet takes its start values from the repository open in the store, so
 * the fixture makes a real temporary repository and waits until it is loaded. The repository sheet
 * follows the store while it is open: signing in swaps the account pane for the form, and an
 * active repository that is not on GitHub adds the choice to publish it.
 */
#include "GitHubViewTestSupport.h"

#include "UI/EditorRoundTrip.h"
#include "UI/GitHub/CreateGitHubRepositorySheet.h"
#include "UI/GitHub/CreatePullRequestSheet.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Support/EditableTextEditor.h"
#include "support/TempRepo.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class GitHubSheetsTest : public SheetTest {
protected:
    void openRepository(const QString& origin) {
        repository.commitFile("a.txt", "a\n", "Add login form\n\nWith validation.");
        // A second branch gives the base picker a real choice; the checked-out branch stays main.
        repository.createBranch("develop");
        // An empty origin leaves the repository without a remote.
        if (!origin.isEmpty()) repository.addRemote("origin", origin);
        const RepositoryItem item{.name = "app", .localPath = repository.path()};
        store->setRepositories({item});
        store->openRepository(item.id);
        // The branch comes with the whole snapshot; the history may be shown ahead of it.
        ASSERT_TRUE(waitFor([&] { return !store->activeRepository()->currentBranch.isEmpty(); }));
    }

    TempRepo repository;
};

TEST(CreatePullRequestBase, PrefersMainThenMasterThenTheFirstBranch) {
    // The order of preference counts and not the order of the list: "main" wins from last place.
    // Without any branches the answer is still "main", so a caller gets a name even for an empty
    // list.
    EXPECT_EQ(CreatePullRequestSheet::defaultBaseBranch({"develop", "master", "main"}), "main");
    EXPECT_EQ(CreatePullRequestSheet::defaultBaseBranch({"develop", "master"}), "master");
    EXPECT_EQ(CreatePullRequestSheet::defaultBaseBranch({"develop", "feature/x"}), "develop");
    EXPECT_EQ(CreatePullRequestSheet::defaultBaseBranch({}), "main");
}

TEST_F(GitHubSheetsTest, CreatePullRequestStartsFromTheNewestCommitAndNeedsATitle) {
    openRepository("https://github.com/kelvo/app.git");
    CreatePullRequestSheet sheet(*store);
    sheet.show();
    EXPECT_EQ(child<QLabel>(sheet, "headBranchLabel")->text(), "From: main");
    // The commit message is split at its blank line: the subject becomes the title and the rest
    // the description, without the blank line itself.
    EXPECT_EQ(child<QLineEdit>(sheet, "pullRequestTitleField")->text(), "Add login form");
    EXPECT_EQ(child<QPlainTextEdit>(sheet, "pullRequestBodyEditor")->toPlainText(), "With validation.");
    EXPECT_EQ(child<QComboBox>(sheet, "baseBranchPicker")->currentText(), "main");
    // A title of blanks counts as empty, so the button is disabled again after having a usable
    // title.
    retype(*child<QLineEdit>(sheet, "pullRequestTitleField"), "   ");
    EXPECT_FALSE(child<QPushButton>(sheet, "createPullRequestButton")->isEnabled());
}

TEST_F(GitHubSheetsTest, APullRequestsBodyKeepsEveryCharacterOfTheCommitItStartsFrom) {
    // Framed by letters, so neither git's message clean-up nor the body's trimming reaches the characters.
    repository.commitFile("b.txt", "b\n", "Add login form\n\nx" + UnicodeSample::oneLineOfTroublemakers() + "x");
    const RepositoryItem item{.name = "app", .localPath = repository.path()};
    store->setRepositories({item});
    store->openRepository(item.id);
    // This test reads the newest commit, so it waits for the history and not for the branch.
    ASSERT_TRUE(waitFor([&] { return !store->activeRepository()->commits.isEmpty(); }));
    // Compared with what the store read back from git rather than with the sample, so that only
    // the editor's own changes can make the test fail.
    const QString body = store->activeRepository()->commits.first().body;
    // The two framing letters alone would give a size of 2; more than that shows that the sample
    // came through the commit.
    ASSERT_GT(body.size(), 2);
    CreatePullRequestSheet sheet(*store);
    sheet.show();
    auto* editor = child<EditableTextEditor>(sheet, "pullRequestBodyEditor");
    ASSERT_NE(editor, nullptr);
    // Qt's toPlainText swaps some characters, such as a no-break space for a plain one, so the
    // text is read through textToSave.
    EditorRoundTrip::expectKeepsEveryCharacter(*editor, body, [&] { return editor->textToSave(); });
}

TEST_F(GitHubSheetsTest, CreateRepositoryShowsTheAccountPaneUntilSignedIn) {
    CreateGitHubRepositorySheet sheet(*store);
    sheet.show();
    EXPECT_TRUE(child<QWidget>(sheet, "githubAccountView")->isVisible());
    // The user arrives while the sheet is open, and the form must replace the account pane without
    // reopening it.
    store->setGithubUser(GitHubUser{.login = "ana"});
    store->setGithubOrganizations({GitHubOrganization{.id = 1, .login = "acme"}});
    EXPECT_TRUE(child<QWidget>(sheet, "repositoryNameField")->isVisible());
    auto* owners = child<QComboBox>(sheet, "ownerPicker");
    // The signed-in user comes first, followed by the one organization.
    ASSERT_EQ(owners->count(), 2);
    EXPECT_EQ(owners->itemText(0), "@ana");
    EXPECT_FALSE(child<QWidget>(sheet, "repositoryModePicker")->isVisible()) << "no active repository to publish";
    EXPECT_FALSE(child<QPushButton>(sheet, "createRepositoryButton")->isEnabled());
    retype(*child<QLineEdit>(sheet, "repositoryNameField"), " tool ");
    EXPECT_TRUE(child<QPushButton>(sheet, "createRepositoryButton")->isEnabled());
}

TEST_F(GitHubSheetsTest, PublishingIsOfferedForARepositoryNotOnGitHubAndTakesItsName) {
    // The origin is on another host, so the repository still counts as one that can be published
    // to GitHub.
    openRepository("https://elsewhere.example/app.git");
    store->setGithubUser(GitHubUser{.login = "ana"});
    CreateGitHubRepositorySheet sheet(*store);
    sheet.show();
    auto* mode = child<SegmentedControl>(sheet, "repositoryModePicker");
    ASSERT_TRUE(mode->isVisible());
    retype(*child<QLineEdit>(sheet, "repositoryNameField"), "typed");
    // The picker is a single widget, so a segment is chosen by clicking the middle of its
    // rectangle; segment 1 is publishing.
    QTest::mouseClick(mode, Qt::LeftButton, {}, mode->segmentRect(1).center());
    // Switching to publishing overwrites the typed name with that of the repository.
    EXPECT_EQ(child<QLineEdit>(sheet, "repositoryNameField")->text(), "app");
    EXPECT_EQ(child<QPushButton>(sheet, "createRepositoryButton")->text(), "Create && Publish") << "\"&\" escaped, not a mnemonic";
    QTest::mouseClick(mode, Qt::LeftButton, {}, mode->segmentRect(0).center());
    EXPECT_EQ(child<QLineEdit>(sheet, "repositoryNameField")->text(), "app") << "going back keeps the name";
}

}  // namespace
