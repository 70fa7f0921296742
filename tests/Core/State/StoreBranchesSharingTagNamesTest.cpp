/*
 * Runs the store's branch operations in a repository where a bare name means something else to git
 * than the branch: a tag, the stash entry, ORIG_HEAD or a commit's hash. Every case gets a fresh
 * repository, acts mostly through the store, and then compares tips, HEAD and upstreams read with
 * git by full ref name. The commits are laid out so that taking the wrong ref gives a different
 * hash or an empty list. Changes made with plain git need a reload before the store is asked about
 * them.
 */
#include "ActiveTestRepository.h"

#include "Core/Models/BranchRef.h"
#include "Core/State/WorktreePaths.h"

#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// A repository in which every branch has a tag of its name on an older commit, as a release branch that
// moved on from its release tag, and the store that has it open and active. Git reads each bare name as the
// tag, so whatever reaches git bare acts on the wrong commit, or git refuses it as ambiguous. Its remote
// "origin" holds both branches, followed by the local ones, and the tags.
struct TaggedRepository : ActiveTestRepository {
    TempRepo origin{TempRepo::Kind::bare};
    QString base;

    TaggedRepository() {
        base = repo.commitFile("base.txt", "base\n", "base");
        repo.createBranch("foo");
        repo.checkout("foo");
        repo.commitFile("foo.txt", "foo\n", "foo work");
        repo.checkout("main");
        repo.commitFile("main.txt", "main\n", "main work");
        // Both tags go on the base commit once each branch has one commit of its own. No tag
        // therefore equals its branch's tip, and the two branches have diverged, with base as
        // their merge base.
        for (const QString name : {"main", "foo"}) repo.git({"tag", name, base});
        repo.checkout("foo");
        repo.addRemote("origin", origin.path());
        // Full ref names are needed here, since a bare foo would match both the branch and the
        // tag. The -u makes each local branch follow the one of its name on origin.
        repo.git({"push", "--quiet", "-u", "origin", "refs/heads/main:refs/heads/main",
                  "refs/heads/foo:refs/heads/foo", "refs/tags/main", "refs/tags/foo"});

        open("tagged");
    }

    // What origin's branch holds; empty when it has none.
    QString originTip(const QString& branch) const {
        // A missing branch is an expected answer here, so the exit code is read, and a failure
        // becomes an empty string that a case can compare with.
        const auto run = origin.runGit({"rev-parse", "--verify", "--quiet", "refs/heads/" + branch});
        return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput).trimmed() : QString();
    }

    QString upstreamRef(const QString& branch) const {
        return repo.git({"for-each-ref", "--format=%(upstream)", "refs/heads/" + branch});
    }

    // A commit on top of origin's `parentBranch`, made the tip of its `branch`, that this repository has not
    // fetched yet.
    QString commitOnOrigin(const QString& branch, const QString& subject, const QString& parentBranch) const {
        const QString parent = originTip(parentBranch);
        // The commit reuses its parent's tree, so it changes no file and a pull or merge of it
        // cannot conflict. The parent branch must already exist on origin.
        const QString commit = origin.git({"commit-tree", parent + "^{tree}", "-p", parent, "-m", subject});
        // The ref is written directly, as a bare repository has no working copy to commit from.
        // Naming a branch that does not exist yet creates it.
        origin.git({"update-ref", "refs/heads/" + branch, commit});
        return commit;
    }

    // A local branch `name` one commit ("<name> work") beyond the base commit.
    QString branchBeyondBase(const QString& name) {
        const QString tree = repo.git({"rev-parse", base + "^{tree}"});
        // The commit is made from base's own tree without a checkout, so HEAD, the index and the
        // files stay as the case left them.
        const QString commit = repo.git({"commit-tree", tree, "-p", base, "-m", name + " work"});
        repo.git({"update-ref", "refs/heads/" + name, commit});
        // The store has to read the new branch before listed can find it. The reload also picks up
        // whatever a case changed with git just before.
        reload();
        return commit;
    }

    // A local branch `name`, with a tag of its name on the base commit, one commit beyond that commit.
    QString taggedBranch(const QString& name) {
        // The tag is made first so that the reload at the end of branchBeyondBase sees the tag and
        // the branch together.
        repo.git({"tag", name, base});
        return branchBeyondBase(name);
    }

    bool headContains(const QString& commit) const {
        // The command answers by its exit code, 0 for an ancestor, so "no" is a normal result. A
        // commit counts as contained in itself.
        return repo.runGit({"merge-base", "--is-ancestor", commit, "HEAD"}).exitCode == 0;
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
             // The toast may come before the operation has ended, so the check must not read HEAD
             // until the store is idle again.
             EXPECT_TRUE(waitFor([&] { return !r.store.isRunningGitOperation(); }));
         },
         [](TaggedRepository& r) { EXPECT_EQ(r.headRef(), "refs/heads/foo"); }},
        {"a restack started on foo ends on the branch foo",
         [](TaggedRepository& r) {
             r.store.openStackedBranchesSheet();
             // The stack is loaded in the background, and restacking needs its nodes, here one for
             // main and one for foo. A failed ASSERT leaves only this lambda, and the check still
             // runs.
             ASSERT_TRUE(waitFor([&] { return !r.store.isLoadingBranchStack() && r.store.stackedBranchNodes().size() == 2; }));
             r.toastAfter([&] { r.store.restackAllBranches(); });
             EXPECT_TRUE(waitFor([&] { return !r.store.isRestacking(); }));
         },
         [](TaggedRepository& r) {
             EXPECT_EQ(r.headRef(), "refs/heads/foo");
             // Before the restack the merge base was the base commit. That it is now main's tip
             // shows that foo has been moved on top of main.
             EXPECT_EQ(r.repo.git({"merge-base", "refs/heads/main", "refs/heads/foo"}), r.tip("main"));
         }},
        {"the compare sheet compares the branches, and its menus offer the branch and the tag",
         [](TaggedRepository& r) {
             r.store.openCompareSheet(std::nullopt, std::nullopt);
             ASSERT_TRUE(waitFor([&] { return !r.store.isLoadingComparison() && r.store.compareResult(); }));
         },
         [](TaggedRepository& r) {
             // Had the tags been compared, both sides would be the base commit and both lists
             // empty. One commit on each side, told apart by subject, shows that the branches were
             // read.
             const RefComparisonResult result = *r.store.compareResult();
             ASSERT_EQ(result.commitsInCompare.size(), 1);
             EXPECT_EQ(result.commitsInCompare[0].subject, "foo work");
             ASSERT_EQ(result.commitsInBase.size(), 1);
             EXPECT_EQ(result.commitsInBase[0].subject, "main work");
             const QStringList refs = r.store.availableCompareRefs();
             EXPECT_TRUE(refs.contains("refs/heads/foo") && refs.contains("refs/tags/foo"));
         }},
        {"the pull-request description reads the branch's own commits",
         [](TaggedRepository&) {},
         [](TaggedRepository& r) {
             const RepositoryActor actor(r.repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
             // The names are passed bare on purpose, as both are tags too. Between the tags there
             // would be no commits and no foo.txt in the diff.
             const BranchComparison comparison = actor.loadBranchComparison("main", "foo");
             ASSERT_EQ(comparison.commits.size(), 1);
             EXPECT_TRUE(comparison.commits[0].endsWith("foo work"));
             EXPECT_TRUE(comparison.diffStat.contains("foo.txt"));
         }},
        {"pulling origin's foo brings its new commit into foo",
         [](TaggedRepository& r) {
             // The new commit is a child of origin's foo, which equals the local foo, so the pull
             // can fast-forward and the local tip must be exactly this commit.
             const QString upstreamWork = r.commitOnOrigin("foo", "upstream work", "foo");
             r.settled([&] { r.store.pullWithOptions("origin", QStringLiteral("foo"), false, false); });
             EXPECT_EQ(r.tip("foo"), upstreamWork);
         },
         [](TaggedRepository& r) { EXPECT_EQ(r.headRef(), "refs/heads/foo"); }},
        {"pushing and publishing send the branch",
         [](TaggedRepository& r) {
             // HEAD is on foo, so the commit lands there. The reload then lets the store see it
             // before the push.
             const QString work = r.repo.commitFile("more.txt", "more\n", "more foo work");
             r.reload();
             r.settled([&] { r.store.performRemoteAction("Push"); });
             EXPECT_EQ(r.originTip("foo"), work);
             // Origin has neither a branch nor a tag called bar, so the tip found there afterwards
             // was put there by this publish. A push of the tag's commit would show as base
             // instead.
             const QString unpublished = r.taggedBranch("bar");
             r.settled([&] { r.store.publishOrPushBranch(r.listed("bar"), std::nullopt, false); });
             EXPECT_EQ(r.originTip("bar"), unpublished);
             EXPECT_EQ(r.upstreamRef("bar"), "refs/remotes/origin/bar");
         },
         [](TaggedRepository& r) { EXPECT_EQ(r.headRef(), "refs/heads/foo"); }},
        {"a new branch from foo starts at the branch",
         [](TaggedRepository& r) {
             r.settled([&] { r.store.createBranch("from-foo", true, QStringLiteral("foo")); });
         },
         [](TaggedRepository& r) {
             EXPECT_EQ(r.headRef(), "refs/heads/from-foo");
             EXPECT_EQ(r.tip("from-foo"), r.tip("foo"));
         }},
        {"a new worktree's branch starts at the current branch",
         [](TaggedRepository& r) {
             QTemporaryDir folder;
             ASSERT_TRUE(folder.isValid());
             // This local base is the ref proposed for a new worktree's branch and hides the
             // fixture's base commit. Were it read as the tag foo, the new branch would start at
             // that commit and not at foo's tip.
             const auto base = WorktreePaths::newBranchBaseRef(r.active().currentBranch, r.active().branches);
             awaitFuture(r.store.addWorktree(folder.filePath("tree"), "in-tree", true, base, false));
             // The worktree goes before the QTemporaryDir deletes its folder, while the branch
             // in-tree is left for the check.
             r.repo.runGit({"worktree", "remove", "--force", folder.filePath("tree")});
         },
         [](TaggedRepository& r) {
             EXPECT_EQ(r.tip("in-tree"), r.tip("foo"));
             EXPECT_EQ(r.headRef(), "refs/heads/foo");
         }},
        {"the folder batch switch makes a branch only origin has, and ends on it",
         [](TaggedRepository& r) {
             const QString remoteOnly = r.commitOnOrigin("remote-only", "remote-only work", "main");
             r.repo.git({"fetch", "--quiet", "origin"});
             // After the fetch the branch is known only as origin's, and the tag then takes its
             // bare name. A plain checkout of that name would detach HEAD at the base commit.
             r.repo.git({"tag", "remote-only", r.base});
             LogicalFolder folder{.name = "Work"};
             r.store.mutateRepositories([&](QList<RepositoryItem>& list) { list[0].logicalFolderID = folder.id; });
             // The last argument forbids creating a missing branch, so success can only come from
             // finding the one on origin.
             const auto results = awaitFuture(
                 r.store.batchBranchOperationInFolder(folder, {r.repositoryID}, "remote-only", false));
             ASSERT_EQ(results.size(), 1);
             EXPECT_EQ(results[0].status, FolderBatchRepoResult::Status::succeeded) << results[0].message.toStdString();
             EXPECT_EQ(r.tip("remote-only"), remoteOnly);
         },
         [](TaggedRepository& r) {
             EXPECT_EQ(r.headRef(), "refs/heads/remote-only");
             EXPECT_EQ(r.upstreamRef("remote-only"), "refs/remotes/origin/remote-only");
         }},
        {"the stack push updates the remote branch a branch follows under another name, as push.default says",
         [](TaggedRepository& r) {
             // With push.default set to upstream, a push goes to the branch that is followed,
             // whatever its name. The next steps publish local-name as remote-name and make it
             // follow that.
             r.repo.git({"config", "push.default", "upstream"});
             r.taggedBranch("local-name");
             r.repo.git({"push", "--quiet", "origin", "refs/heads/local-name:refs/heads/remote-name"});
             r.repo.git({"branch", "--set-upstream-to=refs/remotes/origin/remote-name", "local-name"});
             // Rewritten since it was pushed: only a forced push with a lease sends it.
             r.repo.git({"checkout", "--quiet", "local-name"});
             // Rewording gives the commit a new hash that does not descend from the pushed one.
             // The --allow-empty is needed because the commit has the same tree as its parent, and
             // git would refuse to amend it otherwise.
             r.repo.git({"commit", "--quiet", "--amend", "--allow-empty", "-m", "local-name work, reworded"});
             // Back to foo, so that the push has to deal with local-name as a branch that is not
             // checked out.
             r.repo.git({"checkout", "--quiet", "foo"});
             r.store.openStackedBranchesSheet();
             ASSERT_TRUE(waitFor(
                 [&] { return !r.store.isLoadingBranchStack() && !r.store.stackedBranchNodes().isEmpty(); }));
             r.toastAfter([&] { r.store.pushStackedBranchesWithLease(); });
             // The push of the stack is waited for by the same flag as a restack, and origin is
             // read only after it clears.
             EXPECT_TRUE(waitFor([&] { return !r.store.isRestacking(); }));
         },
         [](TaggedRepository& r) {
             EXPECT_EQ(r.originTip("remote-name"), r.tip("local-name"));
             EXPECT_EQ(r.originTip("local-name"), QString()) << "no branch of the local name made beside it";
             EXPECT_EQ(r.upstreamRef("local-name"), "refs/remotes/origin/remote-name");
         }},
        {"merging the branch stash merges the branch, not the stash entry refs/stash holds",
         [](TaggedRepository& r) {
             // No tag is needed here: git tries refs/stash before refs/heads/stash, so the bare
             // name means the stash entry as soon as there is one.
             const QString branchWork = r.branchBeyondBase("stash");
             r.repo.writeFile("foo.txt", "changed\n");
             // Stashing creates refs/stash and also puts foo.txt back, so the merge starts from a
             // clean working copy.
             r.repo.stash("unfinished");
             r.reload();
             r.settled([&] { r.store.mergeBranch("stash"); });
             EXPECT_TRUE(r.headContains(branchWork));
         },
         [](TaggedRepository& r) {
             // The branch work being in HEAD is not enough; this line also rules out that the
             // stash's commit was merged.
             EXPECT_FALSE(r.headContains(r.repo.git({"rev-parse", "refs/stash"})));
             EXPECT_EQ(r.headRef(), "refs/heads/foo");
         }},
        {"rebasing onto the branch ORIG_HEAD rebases onto the branch, not the commit .git/ORIG_HEAD names",
         [](TaggedRepository& r) {
             const QString branchWork = r.branchBeyondBase("ORIG_HEAD");
             // Git looks for a bare name directly in .git before it looks among the branches. The
             // file is given main's tip, a commit foo does not contain, so rebasing onto the wrong
             // one would show in HEAD's history.
             r.repo.writeFile(".git/ORIG_HEAD", r.tip("main").toUtf8() + "\n");
             r.settled([&] { r.store.rebaseOnto("ORIG_HEAD"); });
             EXPECT_TRUE(r.headContains(branchWork));
         },
         [](TaggedRepository& r) {
             EXPECT_FALSE(r.headContains(r.tip("main")));
             EXPECT_EQ(r.headRef(), "refs/heads/foo");
         }},
        {"merging a branch named like a full hash merges the branch, not that commit",
         [](TaggedRepository& r) {
             // Git reads forty hex digits as an object's hash before it looks for a ref. The
             // branch named like main's tip holds a different commit, so HEAD's history tells
             // which of the two was merged.
             const QString branchWork = r.branchBeyondBase(r.tip("main"));
             r.settled([&] { r.store.mergeBranch(r.tip("main")); });
             EXPECT_TRUE(r.headContains(branchWork));
         },
         [](TaggedRepository& r) { EXPECT_FALSE(r.headContains(r.tip("main"))); }},
        {"the compare list names origin/x so that git reads the remote branch, beside a local branch and a tag "
         "of that name",
         [](TaggedRepository& r) {
             r.commitOnOrigin("x", "remote x work", "foo");
             r.repo.git({"fetch", "--quiet", "origin"});
             // Now origin/x names three different commits: the remote branch one beyond foo, the
             // local branch one beyond base, and the tag on base. The reload inside taggedBranch
             // also shows the store the branch just fetched.
             r.taggedBranch("origin/x");
         },
         [](TaggedRepository& r) {
             QSet<QString> read;
             // Each listed name is resolved by git exactly as it is listed. The three commits
             // differ, so finding all of them in the set shows that no name was read as one of the
             // others.
             for (const QString& ref : r.store.availableCompareRefs())
                 read.insert(r.repo.git({"rev-parse", "--verify", "--end-of-options", ref + "^{commit}"}));
             EXPECT_TRUE(read.contains(r.repo.git({"rev-parse", "refs/remotes/origin/x"}))) << "the remote branch";
             EXPECT_TRUE(read.contains(r.tip("origin/x"))) << "the local branch";
             EXPECT_TRUE(read.contains(r.base)) << "the tag";
         }},
        {"the compare list names a tag stash so that git reads the tag, not the stash entry",
         [](TaggedRepository& r) {
             r.repo.writeFile("stashed.txt", "work\n");
             // The file was never added, so without --include-untracked there would be nothing to
             // stash and no refs/stash.
             r.repo.git({"stash", "push", "--quiet", "--include-untracked"});
             r.repo.git({"tag", "stash", r.base});
             r.reload();
         },
         [](TaggedRepository& r) {
             const QString stashEntry = r.repo.git({"rev-parse", "refs/stash"});
             int tagEntries = 0;
             for (const QString& ref : r.store.availableCompareRefs()) {
                 const QString read = r.repo.git({"rev-parse", "--verify", "--end-of-options", ref + "^{commit}"});
                 EXPECT_NE(read, stashEntry) << ref.toStdString() << " reads as the stash entry";
                 // Entries are matched by their plain name, because the list may write the tag in
                 // a longer form to keep it apart from the stash entry.
                 if (plainRefName(ref) == "stash") {
                     ++tagEntries;
                     EXPECT_EQ(read, r.base) << "the tag";
                 }
             }
             // Without this count the loop would also pass if the tag were missing from the list,
             // since the check of its commit would never run.
             EXPECT_EQ(tagEntries, 1);
         }},
        {"the folder batch switch refuses a branch two remotes have, and HEAD stays on its branch",
         [](TaggedRepository& r) {
             r.commitOnOrigin("twice", "twice work", "main");
             // This second remote exists only until the act ends. The check can do without it, as
             // it reads nothing but local refs.
             TempRepo upstream(TempRepo::Kind::bare);
             r.repo.addRemote("upstream", upstream.path());
             r.repo.git({"fetch", "--quiet", "origin"});
             // The commit is passed on from origin's tracking ref, so both remotes hold the same
             // one. The refusal must therefore come from there being two remotes and not from
             // differing commits.
             r.repo.git({"push", "--quiet", "upstream", "refs/remotes/origin/twice:refs/heads/twice"});
             r.repo.git({"fetch", "--quiet", "upstream"});
             r.repo.git({"tag", "twice", r.base});
             LogicalFolder folder{.name = "Work"};
             r.store.mutateRepositories([&](QList<RepositoryItem>& list) { list[0].logicalFolderID = folder.id; });
             // Permission to create must not get round the refusal: with it, the batch could
             // otherwise make a new branch twice that belongs to neither remote. Both rounds use
             // the same repository, so the first must leave HEAD where it was.
             for (const bool createIfMissing : {false, true}) {
                 const auto results = awaitFuture(
                     r.store.batchBranchOperationInFolder(folder, {r.repositoryID}, "twice", createIfMissing));
                 ASSERT_EQ(results.size(), 1);
                 EXPECT_EQ(results[0].status, FolderBatchRepoResult::Status::failed) << results[0].message.toStdString();
                 EXPECT_EQ(r.headRef(), "refs/heads/foo") << "create allowed: " << createIfMissing;
             }
         },
         [](TaggedRepository& r) { EXPECT_EQ(r.tip("twice"), QString()) << "no branch made"; }},
        {"the stack shows each branch's tip",
         [](TaggedRepository& r) {
             r.store.openStackedBranchesSheet();
             ASSERT_TRUE(waitFor(
                 [&] { return !r.store.isLoadingBranchStack() && r.store.stackedBranchNodes().size() == 2; }));
         },
         [](TaggedRepository& r) {
             for (const StackedBranchNode& node : r.store.stackedBranchNodes()) {
                 EXPECT_FALSE(node.tipShortSHA.isEmpty()) << node.branchName.toStdString();
                 // The full tip is read from the branch's ref, so a short hash taken from the tag,
                 // which is on the base commit, would not be a prefix of it.
                 EXPECT_TRUE(r.tip(node.branchName).startsWith(node.tipShortSHA)) << node.branchName.toStdString();
                 // The constructor gave each branch a last commit called after it, "foo work" and
                 // "main work", whereas the tags' commit has the subject "base".
                 EXPECT_EQ(node.tipSubject, node.branchName + " work");
             }
         }},
    };
    // A repository is built anew for each case, because the cases move HEAD, rewrite branches and
    // add tags that would change what the next one sees.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaggedRepository repository;
        c.act(repository);
        c.check(repository);
    }
}
