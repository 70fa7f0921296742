/*
 * Exercises the store's Git LFS actions on a real repository: loading the status, tracking and
 * untracking patterns, pulling and pruning. Tracking and untracking edit attributes files and
 * reload the status, so the tests can read the patterns as soon as the toast appears. A failed
 * pull gives an error toast and leaves the earlier status in place. With no active repository the
 * status becomes unavailable and a pull ends quietly.
 */
#include "StoreActionTestSupport.h"

#include <algorithm>

namespace {

class WorkspaceStoreLFS : public StoreActionTest {
protected:
    // The repository is prepared before the base fixture's SetUp, so LFS is configured and a
    // commit exists by the time that runs. "--local" keeps the filter settings out of the user's
    // own git configuration.
    void SetUp() override {
        repo.git({"lfs", "install", "--local"});
        repo.commitFile("a.txt", "one\n", "one");
        StoreActionTest::SetUp();
        refreshAndWait(*store);
    }
};

}  // namespace

TEST_F(WorkspaceStoreLFS, OpeningTheManagerLoadsTheStatusOfTheActiveRepository) {
    store->openLFSManager();
    EXPECT_TRUE(store->isLFSSheetPresented());
    // The status arrives in the background, and the installed flag serves as the sign that it is
    // there.
    ASSERT_TRUE(waitFor([&] { return store->lfsStatus().isInstalled; }));
    EXPECT_TRUE(store->lfsStatusBelongsToActiveRepository());
    EXPECT_TRUE(store->lfsStatus().trackedPatterns.isEmpty());
}

TEST_F(WorkspaceStoreLFS, TrackTrimsThePatternAndUntrackPassesItAsListed) {
    // "  *.psd " becomes "*.psd" before git sees it. Left in, the spaces would have been part of
    // the pattern.
    expectSuccess(toastAfter([&] { store->lfsTrack("  *.psd "); }), "Git LFS now tracks \u201C*.psd\u201D",
                  "externaldrive.badge.plus");
    EXPECT_EQ(store->lfsStatus().trackedPatterns, QStringList{"*.psd"});
    EXPECT_TRUE(std::any_of(active().workingCopyFiles.cbegin(), active().workingCopyFiles.cend(),
                            [](const FileChange& file) { return file.path == ".gitattributes"; }))
        << "the repository was reloaded";

    // Trimming leaves an empty pattern and the action stops there. The future still finishes, so a
    // caller may wait on it in this case too.
    EXPECT_TRUE(showsNoToast([&] { awaitFuture(store->lfsTrack(" \t\n ")); })) << "a blank pattern does nothing";

    expectSuccess(toastAfter([&] { store->lfsUntrack("*.psd"); }), "Untracked \u201C*.psd\u201D from Git LFS",
                  "minus.circle");
    EXPECT_TRUE(store->lfsStatus().trackedPatterns.isEmpty());
}

// A nested attributes file lists its patterns from the top of the tree ("sub/*.psd"), but holds them
// relative to its own folder ("*.psd"): that file is the one edited. A pattern still listed afterwards was
// not untracked, and is reported so.
TEST_F(WorkspaceStoreLFS, UntrackEditsTheNestedAttributesFileThePatternComesFromOrSaysItIsStillTracked) {
    const QByteArray attributes = "*.psd filter=lfs diff=lfs merge=lfs -text\n";
    // The top file holds the same "*.psd" line as the one in sub, so an untrack run in the wrong
    // folder would be noticed as a change here.
    repo.writeFile(".gitattributes", "*.bin filter=lfs diff=lfs merge=lfs -text\n" + attributes);
    repo.writeFile("sub/.gitattributes", attributes);
    repo.writeFile("a/b/.gitattributes", "/x.psd filter=lfs diff=lfs merge=lfs -text\n");
    // The attributes files were written directly, so the store has to read the status again before
    // it can list their patterns.
    awaitFuture(store->refreshLFSStatus());
    ASSERT_TRUE(store->lfsStatus().trackedPatterns.contains("sub/*.psd"));

    expectSuccess(toastAfter([&] { store->lfsUntrack("sub/*.psd"); }), "Untracked \u201Csub/*.psd\u201D from Git LFS",
                  "minus.circle");
    // The pattern was this file's only line, so no content is left.
    EXPECT_EQ(repo.readFile("sub/.gitattributes"), "");
    EXPECT_EQ(repo.readFile(".gitattributes"), "*.bin filter=lfs diff=lfs merge=lfs -text\n" + attributes)
        << "the top file's own *.psd stays";
    EXPECT_FALSE(store->lfsStatus().trackedPatterns.contains("sub/*.psd"));

    // Written "/x.psd", listed "a/b/x.psd": git lfs untrack finds no line of that name to remove.
    const ToastMessage stillTracked = toastAfter([&] { store->lfsUntrack("a/b/x.psd"); });
    // The verdict comes from the patterns listed after the command, not from the command alone.
    // The message names the file to edit by hand.
    expectFailure(stillTracked);
    EXPECT_EQ(stillTracked.title, "Git LFS still tracks \u201Ca/b/x.psd\u201D: it is set in a/b/.gitattributes.");
    EXPECT_EQ(repo.readFile("a/b/.gitattributes"), "/x.psd filter=lfs diff=lfs merge=lfs -text\n");
}

TEST_F(WorkspaceStoreLFS, AFailedPullIsAnErrorThatLowersTheBusyFlagAndKeepsTheStatus) {
    // Loads a status while the repository has no LFS files. The empty list checked after the
    // failed pull is this one.
    awaitFuture(store->refreshLFSStatus());
    // A pointer to an object no remote has, committed before the attribute makes it one: git lfs pull
    // cannot fetch it.
    repo.commitFile("missing.bin",
                    "version https://git-lfs.github.com/spec/v1\noid sha256:"
                    "4d7a214614ab2935c943f9e0ff69d22eadbb8f32b1258daaa5e2ca24d17e2393\nsize 12345\n",
                    "pointer");
    repo.commitFile(".gitattributes", "*.bin filter=lfs diff=lfs merge=lfs -text\n", "attributes");
    // Counts changes of the busy flag. One run raises and lowers it, hence at least 2 signals.
    QSignalSpy busy(store.get(), &WorkspaceStore::isRunningGitOperationChanged);
    expectFailure(toastAfter([&] { store->lfsPull(); }));
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation(); }));
    EXPECT_GE(busy.count(), 2);
    // By now missing.bin is an LFS file, so a fresh status would list it.
    EXPECT_TRUE(store->lfsStatus().files.isEmpty()) << "the status is not reloaded after a failure";

    // A further action still runs to its end, so the failure has not left the store locked as
    // busy.
    expectSuccess(toastAfter([&] { store->lfsPrune(); }), "Pruned old Git LFS cache objects", "trash");
    EXPECT_FALSE(store->isRunningGitOperation());
}

using WorkspaceStoreLFSWithoutRepository = StoreTest;

TEST_F(WorkspaceStoreLFSWithoutRepository, TheStatusIsUnavailableAndNothingRuns) {
    WorkspaceStore store;
    // Starts from a status that claims LFS is installed, so the refresh has to replace it
    // actively. Leaving it alone would fail the next check.
    store.setLfsStatus(GitLFSStatus{.isInstalled = true, .version = "git-lfs/3"});
    awaitFuture(store.refreshLFSStatus());
    EXPECT_FALSE(store.lfsStatus().isInstalled);
    // Without a repository the future still finishes, the busy flag is down afterwards and no
    // toast is shown.
    awaitFuture(store.lfsPull());
    EXPECT_FALSE(store.isRunningGitOperation());
    EXPECT_FALSE(store.toast().has_value());
}
