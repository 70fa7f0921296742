// Renders the sidebar of a busy repository (many branches in folders, remotes, tags, submodules, CI runs)
// with a running and with a failed transfer, and the repository switcher (one repository's folder missing),
// in light and dark. Each test
// checks that the views render at their size; with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) the
// images are saved there, to be looked at.

#include "SidebarTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/Sidebar/LogicalFoldersRepoPopover.h"

namespace {

// SetUp() fills the store with the whole busy state once per test; the tests then change just the
// transfer or open the switcher, and take the pictures.
class SidebarScreenshots : public SidebarTest {
protected:
    // The base set-up has to run first, since the steps below already use the store.
    void SetUp() override {
        SidebarTest::SetUp();
        const LogicalFolder work{.name = "Work", .symbolName = "folder.fill", .tint = FolderTint::ocean};
        const LogicalFolder side{.name = "Side projects", .symbolName = "sparkles", .tint = FolderTint::coral};
        store->setLogicalFolders({work, side});

        RepositoryItem kelvo = repositoryNamed("kelvo-desktop");
        // Repositories are tied to a folder by its id, so `work` and `side` must be the same
        // objects' ids that went into the store above.
        kelvo.logicalFolderID = work.id;
        kelvo.remoteURL = "git@github.com:kelvo/kelvo-desktop.git";
        kelvo.currentBranch = "feature/sidebar-tree";
        // The branches differ in what a row has to show: ahead and behind counts, no upstream, a
        // name too long for the width, and folders such as "spike" that do not start open.
        kelvo.branches = {
            Branch{.name = "main", .ahead = 0, .behind = 3, .upstream = "origin/main"},
            Branch{.name = "develop", .ahead = 2, .upstream = "origin/develop"},
            Branch{.name = "feature/sidebar-tree", .isCurrent = true, .ahead = 4, .behind = 1, .upstream = "origin/feature/sidebar-tree"},
            Branch{.name = "feature/switcher-popover"},
            Branch{.name = "feature/a-very-long-branch-name-that-does-not-fit-the-sidebar"},
            Branch{.name = "fix/crash-on-empty-remote"},
            Branch{.name = "release/2.4"},
            Branch{.name = "spike/graph"},
            Branch{.name = "Experimental/ui"},
        };
        // Remote branches share the list with local ones and are told apart by `isRemote` and
        // `remoteName`. They go at the end, so the index used for the selection below still means
        // a local branch.
        for (const char* name : {"main", "develop", "feature/sidebar-tree", "release/2.4"}) {
            kelvo.branches.append(Branch{.name = name, .isRemote = true, .remoteName = "origin"});
        }
        kelvo.branches.append(Branch{.name = "main", .isRemote = true, .remoteName = "upstream"});
        kelvo.tags = {TagItem{.name = "v2.4.0", .commitSHA = "9f3c2a17"}, TagItem{.name = "v2.3.1", .commitSHA = "41d0e"}};
        kelvo.submodules = {SubmoduleItem{.name = "libvterm"},
                            SubmoduleItem{.name = "icons", .state = SubmoduleItem::SyncState::modified}};
        kelvo.workingCopyFiles = {FileChange{.path = "a.cpp"}, FileChange{.path = "b.cpp", .status = FileStatus::conflicted}};
        // Default-built commits carry no details; they just make the list 42 long.
        for (int i = 0; i < 42; ++i) kelvo.commits.append(Commit{});
        kelvo.stashes = {StashEntry{}};

        RepositoryItem api = repositoryNamed("api-server");
        api.logicalFolderID = work.id;
        api.currentBranch = "main";
        api.workingCopyFiles = {FileChange{.path = "x"}, FileChange{.path = "y"}, FileChange{.path = "z"}};
        RepositoryItem blog = repositoryNamed("blog");
        blog.logicalFolderID = side.id;
        blog.currentBranch = "drafts";
        // Gets no folder id, so the switcher also has a repository outside both folders.
        RepositoryItem notes = repositoryNamed("notes");
        notes.currentBranch = "main";

        show(kelvo, {GitRemote("origin", "git@github.com:kelvo/kelvo-desktop.git", {}),
                     GitRemote("upstream", "https://github.com/upstream/kelvo-desktop.git", {}),
                     GitRemote("backup", "/srv/git/kelvo.git", {})});
        // show() stored kelvo alone. The full list contains it again with the same id, so it stays
        // the active repository.
        store->setRepositories({kelvo, api, blog, notes});
        store->setMissingRepositoryIDs({blog.id});
        // CI runs stay hidden until a user is signed in, so without this the three runs below
        // would not be in the picture.
        store->setGithubUser(GitHubUser{.login = "kelvo"});
        store->setSidebarCIRuns({
            CIPipelineRunInfo{.name = "Build & Test", .status = "completed", .conclusion = "failure", .headSHA = "9f3c2a1788"},
            CIPipelineRunInfo{.name = "Lint", .status = "in_progress", .headSHA = "9f3c2a1788"},
            CIPipelineRunInfo{.name = "Release", .status = "completed", .conclusion = "success"},
        });
        // Index 1 is "develop", while the current branch is "feature/sidebar-tree", so the
        // selected row and the current one are two different rows.
        store->setSidebarSelection(RepoSidebarDestination::localBranch(store->activeRepository()->branches[1].id));
        store->setUndoStack({GitUndoAction{}});
        // Taller than the 900 set by show(), to fit more of the rows into the image.
        sidebar->resize(260, 1000);
        sidebar->setAutoFillBackground(true);
    }

    // Replaces the store's active transfer. It needs an active repository, as the ID is
    // dereferenced. A failed transfer has no fraction and a long error text; a running one has
    // 0.625, close to the 62% in its text (1204 of 1942).
    void transfer(GitTransferOperationState::Status status) {
        const bool failed = status == GitTransferOperationState::Status::failed;
        store->setActiveTransferOperation(GitTransferOperationState{
            .repositoryID = *store->activeRepositoryID(),
            .title = failed ? "Pushing feature/sidebar-tree \u2192 origin" : "Fetching remotes",
            .status = status,
            .progressFraction = failed ? std::nullopt : std::optional<double>(0.625),
            .phaseText = failed ? "remote: Permission to kelvo/kelvo-desktop.git denied to someone. fatal: unable to "
                                  "access the repository"
                                : "Receiving objects:  62% (1204/1942), 3.1 MiB | 4.2 MiB/s",
        });
    }

    void render(const QString& name) {
        sidebar->show();
        // Runs the event loop for 150 ms so that pending layout and painting can happen before the
        // picture is taken.
        QTest::qWait(150);
        const QImage image = ScreenshotSupport::save(*sidebar, name);
        // The image is measured in device pixels and the widget in logical ones: at a ratio of 2,
        // 520 x 2000 pixels give back 260 x 1000.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), sidebar->size());
    }
};

TEST_F(SidebarScreenshots, BusyRepositoryWithTransfers) {
    // The suffix keeps the images of the two appearances under different names.
    inEachAppearance([&](const QString& suffix) {
        transfer(GitTransferOperationState::Status::running);
        render("sidebar-running-transfer" + suffix);
        transfer(GitTransferOperationState::Status::failed);
        render("sidebar-failed-transfer" + suffix);
    });
}

TEST_F(SidebarScreenshots, SwitcherPopover) {
    inEachAppearance([&](const QString& suffix) {
        sidebar->show();
        sidebar->toggleRepoPopover();
        // Stops this round when the popover did not open, before popover() is dereferenced below.
        ASSERT_TRUE(sidebar->isRepoPopoverPresented());
        QTest::qWait(150);
        const QImage image = ScreenshotSupport::save(*sidebar->popover(), "sidebar-switcher" + suffix);
        // Just the width is compared, as it is the fixed measure of the popover.
        EXPECT_EQ(image.width() / image.devicePixelRatio(), LogicalFoldersRepoPopover::popoverWidth);
        // Closes the popover again. Left open, the toggle in the next appearance would close it
        // and the check above would fail.
        sidebar->toggleRepoPopover();
    });
}

}  // namespace
