// Renders the working copy of a busy repository: both layouts, every banner, light and dark. Each test
// checks that the panel renders; with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) it also saves the
// images there, to be looked at.

#include "WorkingCopyTestSupport.h"

#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"
#include "UI/WorkingCopy/AbortOperationDialog.h"

namespace {

// The fixture gives the panel a repository with one of each kind of change: edited, staged,
// renamed, deleted, binary and untracked files. SetUp commits the seven starting files first,
// because git can only report an edit, a rename or a deletion against a commit that holds them.
class WorkingCopyScreenshots : public WorkingCopyTest {
protected:
    void SetUp() override {
        WorkingCopyTest::SetUp();
        for (const QString path : {"README.md", "src/App.cpp", "src/ui/MainWindow.cpp", "src/ui/Sidebar.cpp",
                                   "docs/guide/getting-started.md", "assets/logo.png", "old-name.txt"})
            repo.writeFile(path, "first\nsecond\nthird\n");
        repo.stageAll();
        repo.commit("Initial import");
        repo.writeFile("README.md", "first\nsecond changed\nthird\nfourth\n");
        repo.writeFile("src/App.cpp", "first\n");
        repo.writeFile("src/ui/MainWindow.cpp", "first\nsecond\nthird\nmore\n");
        // Staging between the two writes gives one path a change on both sides: the added "more"
        // line is staged, and the "and more" line written afterwards is not.
        repo.stage({"src/ui/MainWindow.cpp"});
        repo.writeFile("src/ui/MainWindow.cpp", "first\nsecond\nthird\nmore\nand more\n");
        // `git mv` and `git rm` update the index themselves, so the rename and the deletion arrive
        // already staged. The edits to README.md and App.cpp stay unstaged.
        repo.git({"mv", "old-name.txt", "new-name.txt"});
        repo.git({"rm", "-q", "src/ui/Sidebar.cpp"});
        repo.writeFile("assets/logo.png", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
        repo.writeFile("src/features/working-copy/a-rather-long-file-name-for-the-column.cpp", "x\n");
        repo.writeFile("notes & ideas.md", "- one\n");
        reload();
    }

    void render(const QString& name) {
        // The wait runs the event loop, so pending layout and painting are done before the image
        // is taken.
        QTest::qWait(50);
        ScreenshotSupport::save(*view, name);
    }

    // Every banner at once, from the store's state, as a repository in the middle of everything would be.
    void raiseEveryBanner() {
        store->setActiveOperationState(RepositoryOperationState::merging);
        store->setBisectState(BisectState{.isActive = true, .currentSHA = repo.head()});
        const GitIdentityProfile work{.label = "Work", .userName = "Ada", .userEmail = "ada@work.example"};
        const QUuid folder = QUuid::createUuid();
        store->setIdentityProfiles({work});
        store->setLogicalFolders({LogicalFolder{.id = folder, .name = "Work", .defaultIdentityID = work.id}});
        store->mutateRepositories([&](QList<RepositoryItem>& items) { items[0].logicalFolderID = folder; });
        store->setActiveRepoIdentity(RepoGitIdentity{.userName = "Kelvo Tester", .userEmail = "tester@kelvo.test"});
    }
};

TEST_F(WorkingCopyScreenshots, BusyWorkingCopy) {
    showView(760);
    store->setCommitSubject("Teach the sidebar to remember its width");
    const int selected = fileRow("README.md", false);
    // The selection is stored by file id rather than by row number, so it is set once, before the
    // loop changes the layout.
    store->setSelectedFileID(model().file(selected)->id);
    inEachAppearance([&](const QString& suffix) {
        // The mode is set on each pass because the previous appearance ended in the tree layout.
        store->setWorkingCopyListMode(WorkingCopyListMode::flat);
        render("working-copy-flat" + suffix);
        store->setWorkingCopyListMode(WorkingCopyListMode::tree);
        render("working-copy-tree" + suffix);
    });
}

TEST_F(WorkingCopyScreenshots, EveryBanner) {
    showView(760);
    raiseEveryBanner();
    store->setWorkingCopySearchQuery("src");
    inEachAppearance([&](const QString& suffix) { render("working-copy-banners" + suffix); });
}

TEST_F(WorkingCopyScreenshots, AbortConfirmation) {
    inEachAppearance([&](const QString& suffix) {
        for (const auto state : {RepositoryOperationState::merging, RepositoryOperationState::rebasing}) {
            // The operation state is a constructor argument, so each state needs its own dialog.
            // Merging is saved as "abort-merge" and rebasing as "abort-rebase", each followed by
            // the suffix.
            AbortOperationDialog dialog(*store, state, nullptr);
            dialog.show();
            QTest::qWait(30);
            ScreenshotSupport::save(dialog, QStringLiteral("abort-") +
                                                (state == RepositoryOperationState::merging ? "merge" : "rebase") + suffix);
        }
    });
}

TEST_F(WorkingCopyScreenshots, CleanWorkingCopy) {
    // `-A` also takes the untracked files and the deletions, so the commit leaves nothing to list.
    // The view is built only after the reload.
    repo.git({"add", "-A"});
    repo.commit("Everything");
    reload();
    showView(600);
    inEachAppearance([&](const QString& suffix) { render("working-copy-clean" + suffix); });
}

}  // namespace
