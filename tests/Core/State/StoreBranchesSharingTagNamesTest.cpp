#include "StoreTestSupport.h"

#include <functional>
#include <memory>

namespace {

// A repository in which every branch has a tag of its name on an older commit, as a release branch that
// moved on from its release tag, and the store that has it open and active. Git reads each bare name as the
// tag, so whatever reaches git bare acts on the wrong commit, or git refuses it as ambiguous.
struct TaggedRepository {
    TempRepo repo;
    WorkspaceStore store;
    QUuid repositoryID;
    QList<ToastMessage> toasts;

    TaggedRepository() {
        const QString base = repo.commitFile("base.txt", "base\n", "base");
        repo.createBranch("foo");
        repo.checkout("foo");
        repo.commitFile("foo.txt", "foo\n", "foo work");
        repo.checkout("main");
        repo.commitFile("main.txt", "main\n", "main work");
        for (const QString name : {"main", "foo"}) repo.git({"tag", name, base});
        repo.checkout("foo");

        const RepositoryItem item{.name = "tagged", .localPath = repo.path()};
        repositoryID = item.id;
        store.setRepositories({item});
        store.setActiveRepositoryID(item.id);
        QObject::connect(&store, &WorkspaceStore::toastChanged, [this] {
            if (store.toast()) toasts.append(*store.toast());
        });
        reload();
    }

    void reload() { awaitFuture(store.refreshActiveRepository(true)); }

    RepositoryItem active() const { return *store.activeRepository(); }

    Branch listed(const QString& name) const {
        for (const Branch& branch : active().branches)
            if (!branch.isRemote && branch.name == name) return branch;
        ADD_FAILURE() << "no branch " << name.toStdString();
        return {};
    }

    // Waits for the next toast after `action` and answers it.
    ToastMessage toastAfter(const std::function<void()>& action) {
        const qsizetype before = toasts.size();
        action();
        EXPECT_TRUE(waitFor([&] { return toasts.size() > before; })) << "no toast";
        return toasts.size() > before ? toasts.last() : ToastMessage{};
    }

    QString tip(const QString& branch) const { return repo.git({"rev-parse", "refs/heads/" + branch}); }

    // What HEAD points at in full ("refs/heads/foo"), empty while detached.
    QString headRef() const {
        return QString::fromUtf8(repo.runGit({"symbolic-ref", "--quiet", "HEAD"}).standardOutput).trimmed();
    }
};

class StoreBranchesSharingTagNames : public StoreTest {};

}  // namespace

TEST_F(StoreBranchesSharingTagNames, EveryOperationActsOnTheBranchAndNotOnTheTag) {
    struct Case {
        const char* what;
        std::function<void(TaggedRepository&)> act;
        std::function<void(TaggedRepository&)> check;
    };
    const QList<Case> cases{
        {"undo of a switch away from foo returns to the branch foo",
         [](TaggedRepository& r) {
             r.toastAfter([&] { r.store.checkoutBranch(r.listed("main")); });
             const ToastMessage undone = r.toastAfter([&] { r.store.performSmartUndo(); });
             EXPECT_EQ(undone.title, "Switched back to foo");
             EXPECT_TRUE(waitFor([&] { return !r.store.isRunningGitOperation(); }));
         },
         [](TaggedRepository& r) { EXPECT_EQ(r.headRef(), "refs/heads/foo"); }},
        {"a restack started on foo ends on the branch foo",
         [](TaggedRepository& r) {
             r.store.openStackedBranchesSheet();
             ASSERT_TRUE(waitFor([&] { return !r.store.isLoadingBranchStack() && r.store.stackedBranchNodes().size() == 2; }));
             r.toastAfter([&] { r.store.restackAllBranches(); });
             EXPECT_TRUE(waitFor([&] { return !r.store.isRestacking(); }));
         },
         [](TaggedRepository& r) {
             EXPECT_EQ(r.headRef(), "refs/heads/foo");
             EXPECT_EQ(r.repo.git({"merge-base", "refs/heads/main", "refs/heads/foo"}), r.tip("main"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaggedRepository repository;
        c.act(repository);
        c.check(repository);
    }
}
