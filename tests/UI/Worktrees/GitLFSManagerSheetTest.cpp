/*
 * Checks the Git LFS sheet against a real temporary repository, so the tracking tests need git-lfs
 * on the machine. The sheet shows the status held by the store: until a test refreshes it, the
 * sheet offers the installation notice. After a refresh, patterns are added through the field and
 * removed through a button painted in the list row, and the toasts tell when each git run is over.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/Worktrees/GitLFSManagerSheet.h"
#include "UI/Worktrees/LFSPatternRowDelegate.h"
#include "support/TempRepo.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class GitLFSManagerSheetTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // `--local` writes the LFS filters to this repository's own configuration and leaves the
        // user's global one alone.
        repo.git({"lfs", "install", "--local"});
        repo.commitFile("a.txt", "one\n", "one");
        const RepositoryItem item{.name = "app", .localPath = repo.path()};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
    }

    TempRepo repo;
};

}  // namespace

TEST_F(GitLFSManagerSheetTest, AnUnavailableStatusSaysHowToInstallGitLFS) {
    // The status has not been refreshed here, so the sheet sees the store's initial one, although
    // SetUp did install LFS in the repository.
    GitLFSManagerSheet sheet(*store);
    present(sheet);
    EXPECT_FALSE(child<CapsuleBadge>(sheet, "lfsVersionBadge")->isVisible());
    EXPECT_FALSE(child<QPushButton>(sheet, "lfsPullButton")->isVisible());
    EXPECT_TRUE(child<QWidget>(sheet, "lfsNotInstalled")->isVisible());
    EXPECT_TRUE(child<QPushButton>(sheet, "doneButton")->isVisible());
}

TEST_F(GitLFSManagerSheetTest, ShowsTheStatusAndTracksAndUntracksPatterns) {
    awaitFuture(store->refreshLFSStatus());
    GitLFSManagerSheet sheet(*store);
    present(sheet);
    EXPECT_TRUE(child<CapsuleBadge>(sheet, "lfsVersionBadge")->text().startsWith("git-lfs/"));
    EXPECT_TRUE(child<QLabel>(sheet, "noPatternsText")->isVisible());
    EXPECT_EQ(child<QLabel>(sheet, "filesHeading")->text(), "LFS-Tracked Files (0)");

    auto* pattern = child<QLineEdit>(sheet, "newPatternField");
    auto* track = child<QPushButton>(sheet, "trackPatternButton");
    EXPECT_EQ(pattern->text(), "*.psd");
    EXPECT_TRUE(track->isEnabled());
    retype(*pattern, " \t");
    EXPECT_FALSE(track->isEnabled());
    // A pattern starting with a dash would be read as an option if it were passed to git
    // unguarded, so it shows that the text is taken as a pattern.
    retype(*pattern, "-d");
    track->click();
    EXPECT_TRUE(pattern->text().isEmpty());
    auto* patterns = child<QListView>(sheet, "patternList");
    // The row and the toast may arrive at different moments, so both are awaited before either is
    // used.
    ASSERT_TRUE(waitFor([&] { return patterns->model()->rowCount() == 1 && !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, "Git LFS now tracks \u201C-d\u201D");

    // Untrack on the row.
    QStyleOptionViewItem option;
    // The button is painted, not a widget, so the delegate is asked where it lies, given the same
    // rectangle the list uses for the row.
    option.initFrom(patterns->viewport());
    option.rect = patterns->visualRect(patterns->model()->index(0, 0));
    const QRect untrack = static_cast<LFSPatternRowDelegate*>(patterns->itemDelegate())->untrackRect(option);
    QTest::mouseClick(patterns->viewport(), Qt::LeftButton, {}, untrack.center());
    ASSERT_TRUE(waitFor([&] { return toasts.size() == 2; }));
    EXPECT_TRUE(store->lfsStatus().trackedPatterns.isEmpty());
    EXPECT_EQ(toasts.last().title, "Untracked \u201C-d\u201D from Git LFS");
}
