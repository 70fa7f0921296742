#include "AISettingsTestSupport.h"
#include "TransferTestSupport.h"

#include <functional>

namespace {

class RepositorySwitch;

struct SwitchCase {
    const char* name;
    // Readies `a` before it is opened, then the store once `a` is shown.
    std::function<void(RepositorySwitch&)> prepare;
    std::function<void(RepositorySwitch&)> whenOpened;
    std::function<void(WorkspaceStore&)> work;
    // Whether the work has been reported.
    std::function<bool(const RepositorySwitch&)> ended;
    // What the person sees and what git holds afterwards, `b` still shown.
    std::function<void(RepositorySwitch&)> check;
};

// Two repositories in the library: `a`, on its branch "feature-a", where the work runs, and `b`, on "main".
// Each case starts its work in `a` and opens `b` before the work can end (what follows the work's wait runs
// on the main thread, which the test holds until `b` is shown), then types a draft into `b`'s commit box.
class RepositorySwitch : public StoreTest, public testing::WithParamInterface<SwitchCase> {
public:
    RepositorySwitch() {
        a.commitFile("a.txt", "a\n", "Start a");
        a.createBranch("feature-a");
        a.checkout("feature-a");
        b.commitFile("b.txt", "b\n", "Start b");
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            if (store.toast()) toasts.append(*store.toast());
        });
        const RepositoryItem itemA = itemFor(a, "a"), itemB = itemFor(b, "b");
        aID = itemA.id;
        bID = itemB.id;
        store.setRepositories({itemA, itemB});
    }
    void SetUp() override {
        StoreTest::SetUp();
        clearAISettings();
    }
    void TearDown() override {
        clearAISettings();
        StoreTest::TearDown();
    }

    // Opens `a` and waits until its state is read from git.
    void openA() {
        store.openRepository(aID);
        ASSERT_TRUE(waitFor([&] { return recordOf(aID).currentBranch == a.currentBranch(); }));
    }

    RepositoryItem recordOf(const QUuid& id) const { return itemNamed(store, id); }

    bool hasToastTitled(const QString& title) const {
        return std::any_of(toasts.cbegin(), toasts.cend(), [&](const ToastMessage& toast) { return toast.title == title; });
    }

    // Declared before the store, so it outlives it (see StoreActionsFixture).
    QList<ToastMessage> toasts;
    TempRepo a;
    TempRepo b;
    // For the cases that need a remote: `a`'s origin, and another clone that pushes to it.
    TempRepo origin{TempRepo::Kind::bare};
    TempRepo elsewhere;
    WorkspaceStore store;
    QUuid aID;
    QUuid bID;
};

const QString typedInB = QStringLiteral("Typed in b");

bool toastShown(const RepositorySwitch& test) { return !test.toasts.isEmpty(); }

// A branch "other" one commit ahead of "feature-a", which stays checked out.
void addOtherBranch(RepositorySwitch& t) {
    t.a.createBranch("other");
    t.a.checkout("other");
    t.a.commitFile("other.txt", "other\n", "Other work");
    t.a.checkout("feature-a");
}

// `a` behind its origin's "feature-a" with a change of its own to the same line.
void divergeFromOrigin(RepositorySwitch& t) {
    t.a.git({"config", "pull.rebase", "false"});
    t.a.addRemote("origin", t.origin.path());
    t.a.git({"push", "--quiet", "-u", "origin", "feature-a"});
    t.elsewhere.addRemote("origin", t.origin.path());
    t.elsewhere.git({"fetch", "--quiet", "origin"});
    t.elsewhere.git({"checkout", "--quiet", "-b", "feature-a", "origin/feature-a"});
    t.elsewhere.commitFile("a.txt", "theirs\n", "Theirs");
    t.elsewhere.git({"push", "--quiet", "origin", "feature-a"});
    t.a.commitFile("a.txt", "ours\n", "Ours");
}

const SwitchCase switchCases[] = {
    {.name = "Commit",
     .prepare = [](RepositorySwitch& t) {
         t.a.writeFile("new.txt", "new\n");
         t.a.stage({"new.txt"});
     },
     .whenOpened = [](RepositorySwitch& t) { t.store.setCommitSubject("Message for a"); },
     .work = [](WorkspaceStore& store) { store.commitStagedChanges(); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Committed to feature-a");
         EXPECT_EQ(t.a.logSubjects().first(), "Message for a");
         // The library's record of `a` (its badge) follows the commit.
         EXPECT_TRUE(t.recordOf(t.aID).workingCopyFiles.isEmpty());
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Message for a");
     }},
    {.name = "GeneratedMessage",
     .prepare = [](RepositorySwitch& t) {
         t.a.writeFile("docs/guide.md", "one\ntwo\n");
         t.a.stage({"docs/guide.md"});
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](WorkspaceStore& store) { store.generateAICommitMessage(); },
     .ended = [](const RepositorySwitch& t) { return !t.store.isGeneratingCommitMessage(); },
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.store.commitDescription().isEmpty());
         EXPECT_FALSE(t.hasToastTitled("Generated with Conventional (Local Template)"));
     }},
    {.name = "Merge",
     .prepare = addOtherBranch,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](WorkspaceStore& store) { store.mergeBranch("other"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Merged other into feature-a");
         EXPECT_EQ(t.a.head(), t.a.git({"rev-parse", "other"}));
         EXPECT_EQ(t.recordOf(t.aID).commits.value(0).subject, "Other work");
     }},
    {.name = "Rebase",
     .prepare = [](RepositorySwitch& t) {
         addOtherBranch(t);
         t.a.commitFile("feature.txt", "feature\n", "Feature work");
     },
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](WorkspaceStore& store) { store.rebaseOnto("other"); },
     .ended = toastShown,
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Rebased feature-a onto other");
         EXPECT_EQ(t.a.logSubjects(), (QStringList{"Feature work", "Other work", "Start a"}));
         EXPECT_EQ(t.a.currentBranch(), "feature-a");
     }},
    {.name = "PullStoppingOnConflicts",
     .prepare = divergeFromOrigin,
     .whenOpened = [](RepositorySwitch&) {},
     .work = [](WorkspaceStore& store) { store.performRemoteAction("Pull"); },
     .ended = [](const RepositorySwitch& t) {
         return transferStatus(t.store) == GitTransferOperationState::Status::failed && idle(t.store);
     },
     .check = [](RepositorySwitch& t) {
         EXPECT_TRUE(t.a.fileExists(".git/MERGE_HEAD")) << "git stopped mid-merge";
         // `a`'s record shows the conflict; the repository shown is not in the middle of anything.
         const QList<FileChange> files = t.recordOf(t.aID).workingCopyFiles;
         EXPECT_TRUE(std::any_of(files.cbegin(), files.cend(), [](const FileChange& file) {
             return file.path == "a.txt" && file.status == FileStatus::conflicted;
         }));
         EXPECT_EQ(t.store.activeOperationState(), RepositoryOperationState::normal);
     }},
    {.name = "Restack",
     .prepare = [](RepositorySwitch& t) {
         t.a.checkout("main");
         t.a.git({"branch", "-D", "feature-a"});
         t.a.createBranch("s1");
         t.a.checkout("s1");
         t.a.commitFile("s1.txt", "s1\n", "s1 work");
         t.a.checkout("main");
         t.a.commitFile("main1.txt", "1\n", "main 1");
     },
     .whenOpened = [](RepositorySwitch& t) {
         t.store.openStackedBranchesSheet();
         ASSERT_TRUE(waitFor([&] { return !t.store.isLoadingBranchStack() && t.store.stackedBranchNodes().size() == 2; }));
     },
     .work = [](WorkspaceStore& store) { store.restackAllBranches(); },
     .ended = [](const RepositorySwitch& t) { return !t.store.isRestacking() && !t.toasts.isEmpty(); },
     .check = [](RepositorySwitch& t) {
         EXPECT_EQ(t.toasts.first().title, "Restacked 1 stacked branch(es) cleanly!");
         EXPECT_EQ(t.a.git({"merge-base", "main", "s1"}), t.a.git({"rev-parse", "main"}));
         EXPECT_TRUE(t.store.restackResults().isEmpty()) << "b's sheet shows no log of a's run";
         t.store.openRepository(t.aID);
         ASSERT_EQ(t.store.restackResults().size(), 1) << "a's log is kept with a";
         EXPECT_EQ(t.store.restackResults()[0].branchName, "s1");
     }},
};

}  // namespace

TEST_P(RepositorySwitch, WorkEndingAfterASwitchActsOnItsOwnRepositoryAndLeavesTheShownOneAlone) {
    const SwitchCase& c = GetParam();
    c.prepare(*this);
    openA();
    c.whenOpened(*this);
    toasts.clear();

    c.work(store);
    store.openRepository(bID);
    store.setCommitSubject(typedInB);
    ASSERT_TRUE(waitFor([&] { return c.ended(*this); }));
    // Anything the work still had to say is said.
    QTest::qWait(300);

    EXPECT_EQ(store.activeRepositoryID(), bID);
    EXPECT_EQ(store.commitSubject(), typedInB) << "b's commit box keeps the draft typed there";
    EXPECT_EQ(b.logSubjects(), QStringList{"Start b"});
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Operations, RepositorySwitch, testing::ValuesIn(switchCases),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });
