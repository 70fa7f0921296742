#include "StoreTestSupport.h"

#include "support/WaitFor.h"

#include <QFile>

#include <functional>
#include <memory>

namespace {

// A reference-transaction hook that refuses every update of a remote-tracking ref or of the stash: git has
// done the work by then (the remote took the push, the stash was applied), and exits 128 after it.
void installRefusingReferenceHook(const TempRepo& repository) {
    repository.writeFile(".git/hooks/reference-transaction",
                         "#!/bin/sh\n[ \"$1\" = prepared ] || exit 0\n"
                         "while read old new ref; do case \"$ref\" in refs/remotes/*|refs/stash) exit 1;; esac; done\n");
    const QString path = repository.filePath(".git/hooks/reference-transaction");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// The repository the store shows, with main and a branch "feature" published to a bare origin.
struct RefHookRow {
    TempRepo origin{TempRepo::Kind::bare};
    TempRepo repository;

    RefHookRow() {
        repository.commitFile("a.txt", "a\n", "First");
        repository.addRemote("origin", origin.path());
        repository.git({"push", "-q", "-u", "origin", "main"});
        repository.createBranch("feature");
        repository.git({"push", "-q", "-u", "origin", "feature"});
    }
    QString onOrigin(const QString& ref) const {
        return origin.runGit({"rev-parse", "--verify", "--quiet", ref}).standardOutput.trimmed();
    }
};

using StoreRefusingReferenceHook = StoreWithToastsTest;

// Every operation whose work lies beyond the refs such a hook guards: what git did stands, and is reported
// as done rather than failed; git's words stay in the activity log.
TEST_F(StoreRefusingReferenceHook, ReportsWorkGitDidAsDone) {
    struct Case {
        const char* label;
        std::function<void(RefHookRow&)> prepare;  // before the hook is installed
        std::function<void(WorkspaceStore&)> act;
        std::function<void(RefHookRow&)> checkGitLeft;
        const char* doneTitle;
    };
    const auto commitOnMain = [](RefHookRow& row) { row.repository.commitFile("b.txt", "b\n", "More"); };
    const auto mainOnOrigin = [](RefHookRow& row) {
        EXPECT_EQ(row.onOrigin("refs/heads/main"), row.repository.head());
    };
    const auto stashAnEdit = [](RefHookRow& row) {
        row.repository.writeFile("a.txt", "edited\n");
        row.repository.stash("edit");
    };
    const Case cases[] = {
        {"pushing", commitOnMain, [](WorkspaceStore& store) { store.performRemoteAction("Push"); }, mainOnOrigin,
         "Pushed main"},
        {"pushing with options", commitOnMain,
         [](WorkspaceStore& store) { store.pushWithOptions("origin", "main", false, false, false); }, mainOnOrigin,
         "Pushed main to origin"},
        {"publishing a branch",
         [](RefHookRow& row) { row.repository.createBranch("topic"); },
         [](WorkspaceStore& store) { store.publishOrPushBranch(Branch{.name = "topic"}, std::nullopt, false); },
         [](RefHookRow& row) {
             EXPECT_EQ(row.onOrigin("refs/heads/topic"), row.repository.head());
             EXPECT_EQ(row.repository.git({"config", "branch.topic.merge"}), "refs/heads/topic");
         },
         "Published \u201Ctopic\u201D to origin"},
        {"deleting a remote branch", [](RefHookRow&) {},
         [](WorkspaceStore& store) {
             store.deleteRemoteBranch(Branch{.name = "feature", .isRemote = true, .remoteName = "origin",
                                             .followedRemoteRef = "refs/heads/feature"});
         },
         [](RefHookRow& row) { EXPECT_TRUE(row.onOrigin("refs/heads/feature").isEmpty()); }, "Deleted origin/feature"},
        {"popping a stash", stashAnEdit,
         [](WorkspaceStore& store) { store.applyStash(store.activeRepository()->stashes.first(), true); },
         [](RefHookRow& row) {
             EXPECT_EQ(row.repository.readFile("a.txt"), "edited\n");
             EXPECT_TRUE(row.repository.stashList().isEmpty());
         },
         "Popped stash@{0}"},
        {"dropping a stash", stashAnEdit,
         [](WorkspaceStore& store) { store.dropStash(store.activeRepository()->stashes.first()); },
         [](RefHookRow& row) { EXPECT_TRUE(row.repository.stashList().isEmpty()); }, "Dropped stash@{0}"},
    };

    for (const Case& c : cases) {
        RefHookRow row;
        c.prepare(row);
        installRefusingReferenceHook(row.repository);
        const RepositoryItem item = itemFor(row.repository, "repo");
        store->setRepositories({item});
        store->setActiveRepositoryID(item.id);
        refreshAndWait(*store);
        toasts.clear();

        c.act(*store);
        ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty() && !store->isRunningGitOperation(); })) << c.label;

        SCOPED_TRACE(c.label);
        c.checkGitLeft(row);
        const ToastMessage& reported = toasts.last();
        EXPECT_EQ(reported.title, QString::fromUtf8(c.doneTitle));
        EXPECT_FALSE(reported.isError);
        if (const auto& transfer = store->activeTransferOperation()) {
            EXPECT_EQ(transfer->status, GitTransferOperationState::Status::succeeded);
        }
    }
}

}  // namespace
