// Renders the worktrees, bisect and Git LFS sheets with realistic content, in light and dark; with
// KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the images are saved there, to be looked at.

#include "UI/Sheets/SheetTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Worktrees/BisectManagerSheet.h"
#include "UI/Worktrees/GitLFSManagerSheet.h"
#include "UI/Worktrees/WorktreesManagerSheet.h"
#include "support/TempRepo.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

// The repository, its five commits and its worktrees are real, while the bisect states are
// composed by hand from those commits.
class WorktreesScreenshots : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        repo.git({"lfs", "install", "--local"});
        QList<Commit> commits;  // newest first, as the history loads them
        const char* subjects[] = {"Initial import of the payments service", "Split invoice rendering into its own module",
                                  "Validate IBAN checksums", "Retry webhooks with backoff",
                                  "Cache exchange rates for an hour"};
        // Commits are made oldest first and prepended, so index 0 is the newest, "Cache exchange
        // rates for an hour", and index 4 is the initial import. The bisect test relies on these
        // positions.
        for (const char* subject : subjects)
            commits.prepend(Commit{.sha = repo.commitAllowEmpty(QString::fromLatin1(subject)),
                                  .subject = QString::fromLatin1(subject)});
        item = RepositoryItem{.name = "payments",
                              .localPath = repo.path(),
                              .currentBranch = "main",
                              .branches = {Branch{.name = "main"}, Branch{.name = "release/2.4"}},
                              .commits = commits};
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        store->setOpenTabRepositoryIDs({item.id});
    }

    // The caller builds the sheet before the appearance is applied here, so the sheet must pick up
    // the change while it exists. A failed assertion leaves only this function, and the test goes
    // on to its next image.
    static void shoot(QDialog& sheet, const QString& name, bool dark) {
        const AppearanceInForce appearance(dark);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // Nothing is awaited in particular: the event loop runs for 50 ms so that the exposed
        // window can finish painting.
        waitFor([] { return false; }, std::chrono::milliseconds(50));
        // Light images keep the plain name and dark ones get "-dark", as in
        // "sheet-worktrees-dark".
        ScreenshotSupport::save(sheet, name + (dark ? "-dark" : ""));
    }

    TempRepo repo;
    QTemporaryDir trees;
    RepositoryItem item;
};

}  // namespace

TEST_F(WorktreesScreenshots, WorktreesManagerSheetInLightAndDark) {
    // Together with the main one, these give four kinds of row: main, on a branch, locked and
    // detached. HEAD~2 is "Validate IBAN checksums", two commits behind the newest.
    repo.git({"worktree", "add", "-b", "feature/checkout-v2", QDir(trees.path()).filePath("payments-checkout-v2")});
    repo.git({"worktree", "add", "-b", "hotfix/rounding", QDir(trees.path()).filePath("payments-hotfix-rounding")});
    repo.git({"worktree", "lock", QDir(trees.path()).filePath("payments-hotfix-rounding")});
    repo.git({"worktree", "add", "--detach", QDir(trees.path()).filePath("payments-review"), "HEAD~2"});
    // The sheets below show what the store holds, so the worktrees must be loaded once they all
    // exist.
    awaitFuture(store->refreshWorktrees());
    for (const bool dark : {false, true}) {
        WorktreesManagerSheet sheet(*store);
        shoot(sheet, "sheet-worktrees", dark);
    }
}

TEST_F(WorktreesScreenshots, BisectManagerSheetInLightAndDark) {
    for (const bool dark : {false, true}) {
        // An inactive state makes the sheet show its start form.
        store->setBisectState(BisectState::inactive());
        BisectManagerSheet form(*store);
        shoot(form, "sheet-bisect-start", dark);
    }
    // Index 2 is the middle of the five commits, where a bisection between the oldest and the
    // newest would land.
    const Commit& tested = item.commits[2];
    for (const bool dark : {false, true}) {
        store->setBisectState(BisectState{
            .isActive = true,
            .currentSHA = tested.sha,
            .currentSubject = tested.subject,
            .lastMessage = "Bisecting: 1 revision left to test after this (roughly 1 step)\n[" + tested.sha + "] " +
                           tested.subject});
        BisectManagerSheet session(*store);
        shoot(session, "sheet-bisect-session", dark);
    }
    // The commit just after the tested one, "Retry webhooks with backoff". That fits a tested
    // commit that turned out good, and it differs from the current one, so the image shows which
    // of the two the sheet presents.
    const Commit& culprit = item.commits[1];
    for (const bool dark : {false, true}) {
        store->setBisectState(BisectState{
            .isActive = true,
            .currentSHA = tested.sha,
            .currentSubject = tested.subject,
            .logLines = {"# first bad commit: [" + culprit.sha + "] " + culprit.subject},
            .lastMessage = culprit.sha + " is the first bad commit"});
        BisectManagerSheet answer(*store);
        shoot(answer, "sheet-bisect-answer", dark);
    }
}

TEST_F(WorktreesScreenshots, GitLFSManagerSheetInLightAndDark) {
    // These images have to come first: the status is refreshed only further down, and until then
    // the sheet shows its installation notice.
    for (const bool dark : {false, true}) {
        GitLFSManagerSheet unavailable(*store);
        shoot(unavailable, "sheet-lfs-not-installed", dark);
    }
    // The patterns are tracked before the files are added, because git applies the LFS filter when
    // a file is staged. Files staged earlier would be committed as ordinary content.
    repo.git({"lfs", "track", "*.psd"});
    repo.git({"lfs", "track", "Assets/**/*.mp4"});
    // The two sizes fall on either side of one mebibyte, 240 KiB here and 1200 KiB for the video,
    // and the video's long path tests how the row copes with little room.
    repo.writeFile("Design/checkout-flow.psd", QByteArray(240 * 1024, 'p'));
    repo.writeFile("Assets/video/onboarding/a-rather-long-folder-name/welcome-tour-final-v3.mp4",
                   QByteArray(1200 * 1024, 'v'));
    repo.stageAll();
    repo.commit("Add design assets");
    // Read after the commit, so the status covers both patterns and both files.
    awaitFuture(store->refreshLFSStatus());
    for (const bool dark : {false, true}) {
        GitLFSManagerSheet installed(*store);
        shoot(installed, "sheet-lfs", dark);
    }
}
