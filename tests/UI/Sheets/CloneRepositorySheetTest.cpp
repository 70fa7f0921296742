#include "SheetTestSupport.h"

#include "UI/Sheets/CloneRepositorySheet.h"
#include "UI/Sheets/CloneSourceListView.h"
#include "UI/Sheets/SegmentedControl.h"
#include "support/TempRepo.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class CloneRepositorySheetTest : public SheetTest {
protected:
    static void chooseSource(QWidget& sheet, int index) {
        auto* picker = child<SegmentedControl>(sheet, "sourcePicker");
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(index).center());
    }

    static QStringList listedTitles(const QWidget& sheet) {
        QStringList titles;
        for (const CloneSourceEntry& entry : child<CloneSourceListView>(sheet, "accountRepositoryList")->entries())
            titles.append(entry.title);
        return titles;
    }

    static void clickSelect(const QWidget& sheet, int row) {
        auto* list = child<CloneSourceListView>(sheet, "accountRepositoryList");
        const QRect rowRect = list->visualRect(list->model()->index(row, 0));
        const QPoint button = CloneSourceListView::selectButtonRect(rowRect).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button);
    }

    void signIn() {
        store->setGithubUserRepos({
            GitHubRepository{.id = 1, .name = "tool", .fullName = "team/tool", .description = "Build tooling",
                             .isPrivate = true, .cloneURL = "https://github.com/team/tool.git",
                             .sshURL = "git@github.com:team/tool.git"},
            GitHubRepository{.id = 2, .name = "site", .fullName = "team/site",
                             .cloneURL = "https://github.com/team/site.git", .sshURL = "git@github.com:team/site.git"},
            GitHubRepository{.id = 3, .name = "helpers", .fullName = "me/notes", .description = "",
                             .cloneURL = "https://github.com/me/notes.git", .sshURL = "git@github.com:me/notes.git"},
        });
        store->setGithubUser(GitHubUser{.login = "me"});
    }
};

TEST_F(CloneRepositorySheetTest, InfersTheDirectoryNameFromTheLastPieceOfTheAddress) {
    struct Case {
        const char* address;
        std::optional<QString> name;
    };
    for (const Case& c : {Case{"  https://github.com/team/tool.git \n", "tool"},
                          Case{"https://github.com/team/tool/", "tool"},
                          Case{"git@github.com:team/tool.git", "tool"},
                          Case{"tool.git", "tool"},
                          Case{"git@github.com:tool.git", "git@github.com:tool"},
                          Case{"https://github.com/team/.git", std::nullopt},
                          Case{"https://github.com/team/tool.GIT", "tool.GIT"},
                          Case{"   ", std::nullopt},
                          Case{"", std::nullopt},
                          Case{"https://me:s3cret@example.com", "***@example.com"}}) {
        EXPECT_EQ(CloneRepositorySheet::inferRepoName(QString::fromUtf8(c.address)), c.name) << c.address;
    }
}

TEST_F(CloneRepositorySheetTest, OpensOnTheAddressWithCloneDisabledAndTheDefaultDestination) {
    const LogicalFolder first{.name = "Work"}, second{.name = "Play"};
    store->setLogicalFolders({first, second});
    CloneRepositorySheet sheet(*store);
    present(sheet);

    EXPECT_EQ(child<SegmentedControl>(sheet, "sourcePicker")->titles(), (QStringList{"URL", "GitHub"}));
    EXPECT_FALSE(child<QWidget>(sheet, "sourceBlock")->isVisible());
    EXPECT_FALSE(child<QPushButton>(sheet, "cloneButton")->isEnabled());
    EXPECT_EQ(child<QLabel>(sheet, "destinationLabel")->text(), "Destination: " + QDir::homePath() + "/Development");
    auto* folders = child<QComboBox>(sheet, "folderPicker");
    ASSERT_EQ(folders->count(), 3);
    EXPECT_EQ(folders->itemText(0), "Ungrouped");
    EXPECT_EQ(folders->itemText(2), "Play");
    EXPECT_EQ(folders->currentIndex(), 0);

    store->setLogicalFolders({first});
    EXPECT_EQ(folders->count(), 2) << "follows the store while open";
}

TEST_F(CloneRepositorySheetTest, TheAddressNamesTheDirectoryAndCloneWaitsForBothAndAFolderName) {
    CloneRepositorySheet sheet(*store);
    present(sheet);
    auto* address = child<QLineEdit>(sheet, "remoteURLField");
    auto* folderName = child<QLineEdit>(sheet, "folderNameField");
    auto* clone = child<QPushButton>(sheet, "cloneButton");
    auto* problem = child<QLabel>(sheet, "folderNameProblem");
    auto* destination = child<QLabel>(sheet, "destinationLabel");

    retype(*address, " https://example.com/team/tool.git ");
    EXPECT_EQ(folderName->text(), "tool");
    EXPECT_TRUE(clone->isEnabled());
    EXPECT_EQ(destination->text(), "Destination: " + QDir::homePath() + "/Development/tool");

    retype(*folderName, "mine");
    retype(*address, "  ");
    EXPECT_EQ(folderName->text(), "mine") << "no name from a blank address";
    EXPECT_FALSE(clone->isEnabled());

    retype(*address, "https://example.com/x/other");
    EXPECT_EQ(folderName->text(), "other") << "a new address replaces a typed name";

    for (const QString bad : {"a/b", ".", ".."}) {
        retype(*folderName, bad);
        EXPECT_FALSE(clone->isEnabled()) << bad.toStdString();
        EXPECT_TRUE(problem->isVisible()) << bad.toStdString();
    }
    retype(*folderName, "   ");
    EXPECT_TRUE(clone->isEnabled()) << "a name of spaces is a name";
    EXPECT_FALSE(problem->isVisible());
    retype(*folderName, "");
    EXPECT_FALSE(clone->isEnabled());
    EXPECT_FALSE(problem->isVisible()) << "emptiness disables without a message";
    EXPECT_EQ(destination->text(), "Destination: " + QDir::homePath() + "/Development");
}

TEST_F(CloneRepositorySheetTest, TheGitHubSourceShowsTheAccountPaneUntilSignedInThenItsFilteredList) {
    CloneRepositorySheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "remoteURLField"), "https://example.com/kept.git");
    chooseSource(sheet, 1);

    EXPECT_TRUE(child<QWidget>(sheet, "githubAccountView")->isVisible());
    EXPECT_FALSE(child<QWidget>(sheet, "accountRepositoryList")->isVisible());

    signIn();
    EXPECT_FALSE(child<QWidget>(sheet, "githubAccountView")->isVisible());
    EXPECT_EQ(listedTitles(sheet), (QStringList{"team/tool", "team/site", "me/notes"}));
    EXPECT_EQ(child<QLineEdit>(sheet, "remoteURLField")->text(), "https://example.com/kept.git")
        << "switching the source keeps the address";

    auto* search = child<QLineEdit>(sheet, "accountSearchField");
    retype(*search, "  TEAM/ ");
    EXPECT_EQ(listedTitles(sheet), (QStringList{"team/tool", "team/site"}));
    retype(*search, "build");
    EXPECT_EQ(listedTitles(sheet), QStringList{"team/tool"}) << "the description is searched";
    retype(*search, "helpers");
    EXPECT_TRUE(listedTitles(sheet).isEmpty()) << "the name alone is not searched";
    retype(*search, "   ");
    EXPECT_EQ(listedTitles(sheet).size(), 3);
}

TEST_F(CloneRepositorySheetTest, SelectPutsTheSSHOrHTTPSAddressAndTheNameIntoTheFields) {
    signIn();
    CloneRepositorySheet sheet(*store);
    present(sheet);
    chooseSource(sheet, 1);
    EXPECT_TRUE(child<QCheckBox>(sheet, "sshCheckBox")->isChecked());

    clickSelect(sheet, 0);
    EXPECT_EQ(child<QLineEdit>(sheet, "remoteURLField")->text(), "git@github.com:team/tool.git");
    EXPECT_EQ(child<QLineEdit>(sheet, "folderNameField")->text(), "tool");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(child<SegmentedControl>(sheet, "sourcePicker")->currentIndex(), 1);

    clickCheckBox(*child<QCheckBox>(sheet, "sshCheckBox"));
    clickSelect(sheet, 1);
    EXPECT_EQ(child<QLineEdit>(sheet, "remoteURLField")->text(), "https://github.com/team/site.git");
    EXPECT_EQ(child<QLineEdit>(sheet, "folderNameField")->text(), "site");
    EXPECT_TRUE(child<QPushButton>(sheet, "cloneButton")->isEnabled());
}

TEST_F(CloneRepositorySheetTest, CloneClosesAndTheCloneLandsInTheChosenParentAndLibraryFolder) {
    TempRepo work;
    work.commitFile("README.md", "hello\n", "First");
    TempRepo source(TempRepo::Kind::bare);
    work.addRemote("origin", source.path());
    work.git({"push", "origin", "main"});
    QTemporaryDir parent(TestEnvironment::homeDirectory() + "/parent-XXXXXX");
    const LogicalFolder folder{.name = "Tools"};
    store->setLogicalFolders({folder});

    CloneRepositorySheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "remoteURLField"), source.path());
    retype(*child<QLineEdit>(sheet, "folderNameField"), "copy");
    QTimer::singleShot(0, &sheet, [&] {
        auto* chooser = sheet.findChild<QFileDialog*>("parentFolderChooser");
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(waitFor([&] { return chooser->isVisible(); }));
        chooser->setDirectory(parent.path());
        chooser->selectFile(parent.path());
        QMetaObject::invokeMethod(chooser, "accept");
    });
    QTest::mouseClick(child<QPushButton>(sheet, "chooseParentButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(sheet, "destinationLabel")->text(), "Destination: " + parent.path() + "/copy");
    child<QComboBox>(sheet, "folderPicker")->setCurrentIndex(1);

    QTest::keyClick(child<QLineEdit>(sheet, "folderNameField"), Qt::Key_Return);

    EXPECT_FALSE(sheet.isVisible()) << "closes before the clone ends";
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    ASSERT_TRUE(waitFor([&] { return !store->repositories().isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(parent.path() + "/copy/README.md"));
    EXPECT_EQ(store->repositories().first().name, "copy");
    EXPECT_EQ(store->repositories().first().logicalFolderID, folder.id);
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
}

TEST_F(CloneRepositorySheetTest, EscapeClosesWithoutCloning) {
    CloneRepositorySheet sheet(*store);
    present(sheet);
    retype(*child<QLineEdit>(sheet, "remoteURLField"), "https://example.com/team/tool.git");

    QTest::keyClick(child<QLineEdit>(sheet, "remoteURLField"), Qt::Key_Escape);

    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(store->isRunningGitOperation());
    EXPECT_TRUE(store->repositories().isEmpty());
}

} // namespace
