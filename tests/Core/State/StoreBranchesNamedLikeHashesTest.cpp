/*
 * Runs the store's operations that take a commit's hash in a repository where branches bear that
 * hash as their name, and checks that each lands on the commit. Every case gets a fresh
 * repository, acts through the store or a RepositoryActor, and then reads HEAD and the branch tips
 * back with git itself. After a change made with plain git, a case calls reload before it asks the
 * store for a branch by name, and it lets each store operation settle before the next.
 */
#include "ActiveTestRepository.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// A repository with a branch named like a commit's full hash, and one named like its short form, both on
// another commit, and the store that has it open and active. Checkout, switch, branch and worktree add take
// a local branch of the name they are given before the commit of that hash, so whatever hands them the
// bare hash lands on the other commit, or on the branch itself. HEAD is on main, at the other commit.
struct HashNamedRepository : ActiveTestRepository {
    TempRepo origin{TempRepo::Kind::bare};
    QString commit;  // the commit each operation is given
    QString other;   // where the branches named like its hash point

    HashNamedRepository() {
        // This commit has to come first, as its hash is the name of the branches made below, and
        // the second commit gives them somewhere else to point.
        commit = repo.commitFile("commit.txt", "commit\n", "the commit");
        other = repo.commitFile("other.txt", "other\n", "the other commit");
        repo.git({"branch", commit, other});
        repo.git({"branch", commit.left(7), other});
        repo.addRemote("origin", origin.path());
        // The store opens the repository last, when the commits, both branches and the remote are
        // in place.
        open("hash-named");
    }

    // HEAD leaves the branch for the commit, as git itself is told to, not through the store.
    void detachAtCommit() const { repo.git({"checkout", "--quiet", "--detach", commit + "^{commit}", "--"}); }
};

class StoreBranchesNamedLikeHashes : public StoreTest {};

}  // namespace

TEST_F(StoreBranchesNamedLikeHashes, EveryOperationGivenACommitActsOnTheCommitAndNotOnTheBranch) {
    struct Case {
        const char* what;
        std::function<void(HashNamedRepository&)> act;
        std::function<void(HashNamedRepository&)> check;
    };
    const QList<Case> cases{
        {"checking out the commit detaches HEAD at it",
         [](HashNamedRepository& r) { r.settled([&] { r.store.checkoutCommit(Commit{.sha = r.commit}); }); },
         [](HashNamedRepository& r) {
             // An empty headRef means that HEAD is detached. Together with the hash below it tells
             // a checkout of the commit from one of the branch, which would leave HEAD on a ref.
             EXPECT_EQ(r.headRef(), "");
             EXPECT_EQ(r.repo.head(), r.commit);
         }},
        {"a new branch at the commit, checked out, starts there",
         [](HashNamedRepository& r) { r.settled([&] { r.store.createBranch("at-commit", true, r.commit); }); },
         [](HashNamedRepository& r) {
             EXPECT_EQ(r.headRef(), "refs/heads/at-commit");
             EXPECT_EQ(r.tip("at-commit"), r.commit);
         }},
        {"a new branch at the commit, not checked out, starts there",
         [](HashNamedRepository& r) { r.settled([&] { r.store.createBranch("at-commit", false, r.commit); }); },
         [](HashNamedRepository& r) {
             EXPECT_EQ(r.tip("at-commit"), r.commit);
             EXPECT_EQ(r.headRef(), "refs/heads/main");
         }},
        {"a new worktree's branch starts at the commit",
         [](HashNamedRepository& r) {
             QTemporaryDir folder;
             // A failed ASSERT leaves only this lambda, so the case's check still runs afterwards.
             ASSERT_TRUE(folder.isValid());
             const QString tree = folder.filePath("tree");
             awaitFuture(r.store.addWorktree(tree, "in-tree", true, r.commit, false));
             EXPECT_EQ(r.repo.git({"-C", tree, "symbolic-ref", "HEAD"}), "refs/heads/in-tree");
             EXPECT_EQ(r.repo.git({"-C", tree, "rev-parse", "HEAD"}), r.commit);
             // The worktree is removed while its folder still exists, since the QTemporaryDir
             // deletes it at the end of this lambda. The branch in-tree stays behind for the
             // check.
             r.repo.runGit({"worktree", "remove", "--force", tree});
         },
         [](HashNamedRepository& r) {
             EXPECT_EQ(r.tip("in-tree"), r.commit);
             EXPECT_EQ(r.headRef(), "refs/heads/main");
         }},
        {"undo of a branch deletion makes the branch again at its commit",
         [](HashNamedRepository& r) {
             // The suffix ^{commit} makes the argument a revision expression that cannot be a
             // branch name, so the setup itself starts at the commit.
             r.repo.git({"branch", "doomed", r.commit + "^{commit}"});
             r.reload();
             r.settled([&] { r.store.deleteBranch(r.listed("doomed"), true); });
             r.settled([&] { r.store.performSmartUndo(); });
         },
         [](HashNamedRepository& r) { EXPECT_EQ(r.tip("doomed"), r.commit); }},
        {"undo of a switch away from a detached HEAD returns to its commit",
         [](HashNamedRepository& r) {
             r.detachAtCommit();
             r.reload();
             r.settled([&] { r.store.checkoutBranch(r.listed("main")); });
             r.settled([&] { r.store.performSmartUndo(); });
         },
         [](HashNamedRepository& r) {
             EXPECT_EQ(r.headRef(), "");
             EXPECT_EQ(r.repo.head(), r.commit);
         }},
        {"undo from the reflog of a switch away from a detached HEAD returns to its commit",
         [](HashNamedRepository& r) {
             r.detachAtCommit();
             // The switch back is made by git and not by the store, so the store has no action of
             // its own to undo and the way back has to come from the reflog.
             r.repo.checkout("main");
             r.reload();
             r.settled([&] { r.store.undoLastGitAction(); });
         },
         [](HashNamedRepository& r) {
             EXPECT_EQ(r.headRef(), "");
             EXPECT_EQ(r.repo.head(), r.commit);
         }},
        {"a bisect step tests the commit git chose, beside a branch named like its hash",
         [](HashNamedRepository& r) {
             for (const QString name : {"a", "b", "c"}) r.repo.commitFile(name + ".txt", "\n", name);
             // Git is asked beforehand which commit it would test. Between the good commit and
             // HEAD lie four candidates: the other commit, a, b and c. The branch named like the
             // chosen one is made before the bisect starts, so that the step meets it.
             const QString chosen = r.repo.git({"rev-list", "--bisect", "HEAD", "^" + r.commit});
             r.repo.git({"branch", chosen, r.other});
             r.reload();
             r.settled([&] { r.store.startBisect("HEAD", r.commit); });
             EXPECT_EQ(r.headRef(), "");
             EXPECT_EQ(r.repo.head(), chosen);
             EXPECT_EQ(r.store.bisectState().currentSHA, chosen);
             // The checks stand in the act because chosen is known only here, which is why this
             // case's check is empty.
             EXPECT_EQ(r.tip(chosen), r.other) << "the branch named like the commit tested";
         },
         [](HashNamedRepository&) {}},
        {"a fork's pull request is checked out at its head",
         [](HashNamedRepository& r) {
             // GitHub offers a pull request's head under refs/pull/<number>/head, so the bare
             // origin is given the same ref. The suffix makes the push send the commit and not the
             // branch of that name.
             r.repo.git({"push", "--quiet", "origin", r.commit + "^{commit}:refs/pull/7/head"});
             const RepositoryActor actor(r.repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
             // The local branch is named after the number, pr/7, and not after the fork's branch,
             // fork-work.
             EXPECT_EQ(actor.checkoutPullRequestHead(7, "fork-work", r.commit).value, "pr/7");
         },
         [](HashNamedRepository& r) {
             EXPECT_EQ(r.headRef(), "refs/heads/pr/7");
             EXPECT_EQ(r.repo.head(), r.commit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HashNamedRepository repository;
        c.act(repository);
        c.check(repository);
        // Whatever the case did, both branches must still be where they were: an operation that
        // took one for its target could have moved or deleted it.
        EXPECT_EQ(repository.tip(repository.commit), repository.other) << "the branch named like the hash";
        EXPECT_EQ(repository.tip(repository.commit.left(7)), repository.other) << "the branch named like the short hash";
    }
}
