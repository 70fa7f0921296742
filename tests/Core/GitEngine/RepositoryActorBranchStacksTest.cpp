/*
 * Tests how the actor infers a tree of stacked branches, rebases one branch onto its parent and
 * pushes rewritten branches under a lease. The tree tests build small commit graphs and compare
 * the order, parent, depth and ahead and behind counts of the nodes. The restack and push tests
 * run against real repositories, with a bare one as the remote, and check what git holds
 * afterwards as well as the answer given. Branches are grown with empty commits, so a graph has no
 * conflicts unless a test asks for them.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/ConflictingBranches.h"
#include "support/TempRepo.h"

#include <functional>

namespace {

// Only the name is filled in, so whatever else the nodes show has to come from the repository.
QList<Branch> branchList(const QStringList& names) {
    QList<Branch> branches;
    for (const QString& name : names) branches.append(Branch{.name = name});
    return branches;
}

// Adds `count` empty commits on `branch` (created at `from` first when given) and stays on it.
void grow(const TempRepo& repo, const QString& branch, int count, const QString& from = {}) {
    // Without `from` the branch must exist already, which is how a test lets a parent move on
    // after its child was forked.
    if (!from.isEmpty()) repo.createBranch(branch, from);
    repo.checkout(branch);
    for (int i = 0; i < count; ++i) repo.commitAllowEmpty(branch + " " + QString::number(i + 1));
}

// One placed node, as a test expects it.
struct Placed {
    QString name;
    QString parent;  // empty for the trunk
    int depth;
    int ahead;
    int behind;
};

// A node without a parent gets the empty string, so the trunk compares like any other node. Tips
// and flags are left out and are checked in a test of their own.
std::vector<Placed> placed(const QList<StackedBranchNode>& nodes) {
    std::vector<Placed> result;
    for (const auto& node : nodes)
        result.push_back({node.branchName, node.parentBranchName.value_or(QString()), node.depth,
                          node.commitsAheadOfParent, node.commitsBehindParent});
    return result;
}

// Turns a whole placement into one string, so that a failure shows both trees at once. Node b two
// commits ahead of a at depth 2 reads "b<-a d2 +2 -0; ".
std::string describePlacement(const std::vector<Placed>& nodes) {
    std::string text;
    for (const Placed& node : nodes)
        text += QStringLiteral("%1<-%2 d%3 +%4 -%5; ")
                    .arg(node.name, node.parent)
                    .arg(node.depth)
                    .arg(node.ahead)
                    .arg(node.behind)
                    .toStdString();
    return text;
}

class RepositoryActorBranchStacksTest : public testing::Test {
protected:
    RepositoryActorBranchStacksTest() { repo.commitAllowEmpty("root"); }

    // The repository must be declared before the actor, because members are initialised in this
    // order and the actor takes its path.
    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
};

TEST_F(RepositoryActorBranchStacksTest, InfersTheTreeOfEachBranchGraph) {
    struct Case {
        const char* name;
        std::function<void(const TempRepo&)> build;
        QStringList branches;
        std::vector<Placed> expected;
    };
    // The expected lists are in display order: a parent is followed by its children, whatever
    // order the branches were given in.
    const std::vector<Case> cases = {
        {"linear stack",
         [](const TempRepo& r) {
             // Counts are against the direct parent, not the trunk: b adds two commits to a, and c
             // adds one to b.
             grow(r, "a", 1, "main");
             grow(r, "b", 2, "a");
             grow(r, "c", 1, "b");
         },
         {"c", "main", "b", "a"},
         {{"main", "", 0, 0, 0}, {"a", "main", 1, 1, 0}, {"b", "a", 2, 2, 0}, {"c", "b", 3, 1, 0}}},
        {"parent moved on after the fork: found through the fork point",
         [](const TempRepo& r) {
             // Both hold the first commit of a. Past that fork b has three commits and a has two
             // more, hence +3 -2 for b, and a itself is three ahead of main.
             grow(r, "a", 1, "main");
             grow(r, "b", 3, "a");
             grow(r, "a", 2);
         },
         {"main", "a", "b"},
         {{"main", "", 0, 0, 0}, {"a", "main", 1, 3, 0}, {"b", "a", 2, 3, 2}}},
        {"parent caught up with its child: the child moves under the trunk, the parent under the child",
         [](const TempRepo& r) {
             // Past the fork b has one commit and a has two, so a no longer serves as the parent.
             // Against main b counts the shared commit and its own, which makes 2; a is then two
             // ahead of b and one behind.
             grow(r, "a", 1, "main");
             grow(r, "b", 1, "a");
             grow(r, "a", 2);
         },
         {"main", "a", "b"},
         {{"main", "", 0, 0, 0}, {"b", "main", 1, 2, 0}, {"a", "b", 2, 2, 1}}},
        {"equal distances are siblings, the earlier one parents a shared child",
         [](const TempRepo& r) {
             // x and y stand on the same commit, so neither parents the other. z is one commit
             // from both and goes to x, which is listed first.
             grow(r, "x", 1, "main");
             r.createBranch("y", "x");
             grow(r, "z", 1, "y");
         },
         {"main", "x", "y", "z"},
         {{"main", "", 0, 0, 0}, {"x", "main", 1, 1, 0}, {"z", "x", 2, 1, 0}, {"y", "main", 1, 1, 0}}},
        {"orphan branch hangs under the trunk",
         [](const TempRepo& r) {
             // There is no common ancestor, so the counts are simply the two commits of lonely
             // against the one root commit of main.
             r.git({"checkout", "--quiet", "--orphan", "lonely"});
             r.commitAllowEmpty("lonely 1");
             r.commitAllowEmpty("lonely 2");
         },
         {"main", "lonely"},
         {{"main", "", 0, 0, 0}, {"lonely", "main", 1, 2, 1}}},
        {"a merged branch comes before siblings with work",
         [](const TempRepo& r) {
             // work is given first, but merged has nothing of its own and is placed ahead of it.
             grow(r, "work", 1, "main");
             r.createBranch("merged", "main");
         },
         {"main", "work", "merged"},
         {{"main", "", 0, 0, 0}, {"merged", "main", 1, 0, 0}, {"work", "main", 1, 1, 0}}},
        {"trunk is main wherever it stands; a name given twice is placed once",
         [](const TempRepo& r) {
             // All three names point at the root commit. main wins as trunk although it comes last
             // and master is there too, and the others keep the order they were given in.
             r.createBranch("develop");
             r.createBranch("master");
         },
         {"develop", "master", "master", "main"},
         {{"main", "", 0, 0, 0}, {"develop", "main", 1, 0, 0}, {"master", "main", 1, 0, 0}}},
        {"without a usual trunk name the first branch is the trunk",
         [](const TempRepo& r) {
             // Trunk names are matched by case, so "Main" is not one. feature becomes the trunk by
             // being first, and Main, which lacks its commit, is 0 ahead and 1 behind.
             r.git({"branch", "-m", "main", "Main"});
             grow(r, "feature", 1, "Main");
         },
         {"feature", "Main"},
         {{"feature", "", 0, 0, 0}, {"Main", "feature", 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        // A new repository for each case keeps branches of one graph out of the next.
        TempRepo fresh;
        fresh.commitAllowEmpty("root");
        c.build(fresh);
        const RepositoryActor freshActor(fresh.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
        const auto result = placed(freshActor.detectBranchStack(branchList(c.branches), "nothing-current"));
        EXPECT_EQ(describePlacement(result), describePlacement(c.expected)) << c.name;
    }
}

TEST_F(RepositoryActorBranchStacksTest, PlacesOnlyTheFirstTwentyFourBranchesBesideTheTrunk) {
    QStringList names{"main"};
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0'));
        repo.createBranch(name);
        names.append(name);
    }
    const auto nodes = actor.detectBranchStack(branchList(names), "main");
    // The trunk plus b00 to b23 make 25 nodes; b24 to b29 are dropped without an error. The
    // two-digit names make the last one placed easy to tell.
    ASSERT_EQ(nodes.size(), 25);
    EXPECT_EQ(nodes.last().branchName, "b23");
    EXPECT_TRUE(nodes.first().isTrunk && nodes.first().isCurrent);
}

TEST_F(RepositoryActorBranchStacksTest, FillsTipsAndCurrentAndAnswersNothingForNoBranches) {
    grow(repo, "a", 1, "main");
    const auto nodes = actor.detectBranchStack(branchList({"main", "a"}), "a");
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[1].tipSubject, "a 1");
    // The short SHA is compared with git's own, since git chooses its length.
    EXPECT_EQ(nodes[1].tipShortSHA, repo.git({"rev-parse", "--short", "a"}));
    EXPECT_TRUE(nodes[1].isCurrent);
    EXPECT_FALSE(nodes[0].isCurrent);
    EXPECT_TRUE(actor.detectBranchStack({}, "main").isEmpty());
}

TEST_F(RepositoryActorBranchStacksTest, RestacksCleanlyAndLeavesAnUpToDateBranchAlone) {
    grow(repo, "a", 1, "main");
    // This leaves main checked out, so restackBranch has to switch to a by itself, and it stays
    // there afterwards.
    grow(repo, "main", 2);
    const QString untouchedTip = repo.git({"rev-parse", "main"});

    const auto rebased = actor.restackBranch("a", "main");
    EXPECT_TRUE(rebased.succeeded) << rebased.message.toStdString();
    EXPECT_EQ(rebased.message, "Rebased cleanly onto main");
    EXPECT_EQ(repo.currentBranch(), "a");
    // The merge base is the tip of main only if a now holds both new commits of main.
    EXPECT_EQ(repo.git({"merge-base", "main", "a"}), untouchedTip);

    const QString rebasedTip = repo.head();
    // Nothing is left to replay the second time. That is a success with its own message, and the
    // tip must keep its SHA.
    const auto again = actor.restackBranch("a", "main");
    EXPECT_TRUE(again.succeeded);
    EXPECT_EQ(again.message, "Already up to date with main");
    EXPECT_EQ(repo.git({"rev-parse", "a"}), rebasedTip);
}

TEST_F(RepositoryActorBranchStacksTest, RestacksOntoTheParentBranchWhenATagSharesItsName) {
    grow(repo, "a", 1, "main");
    // Read as the tag, "main" would look up to date, because a already contains that commit, and
    // the two new commits would be missed.
    repo.git({"tag", "main", "main"});  // the old tip of main, where a already stands
    grow(repo, "main", 2);

    const auto result = actor.restackBranch("a", "main");
    EXPECT_TRUE(result.succeeded) << result.message.toStdString();
    // Full ref names are needed here, because plain "main" would mean the tag to git.
    EXPECT_EQ(repo.git({"merge-base", "refs/heads/main", "refs/heads/a"}), repo.git({"rev-parse", "refs/heads/main"}));
}

TEST_F(RepositoryActorBranchStacksTest, RestackKeepsMergeCommitsInsideTheBranch) {
    grow(repo, "a", 1, "main");
    grow(repo, "topic", 1, "a");
    repo.checkout("a");
    // --no-ff forces a real merge commit. A plain rebase would flatten it away, so the count of
    // merges in main..a must still be 1 afterwards.
    repo.git({"merge", "--no-ff", "--quiet", "-m", "merge topic", "topic"});
    grow(repo, "main", 1);

    ASSERT_TRUE(actor.restackBranch("a", "main").succeeded);
    EXPECT_EQ(repo.git({"rev-list", "--merges", "--count", "main..a"}), "1");
}

TEST_F(RepositoryActorBranchStacksTest, ConflictStaysInProgressAndRefusedCheckoutRunsNoRebase) {
    TempRepo conflicted;
    makeConflictingBranches(conflicted);
    const RepositoryActor conflictedActor(conflicted.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    // A conflict is reported in the result, not thrown, and the rebase is left in progress for the
    // user to resolve or abort.
    const auto paused = conflictedActor.restackBranch("other", "main");
    EXPECT_FALSE(paused.succeeded);
    EXPECT_FALSE(paused.message.isEmpty());
    EXPECT_EQ(conflictedActor.detectOperationState(), RepositoryOperationState::rebasing);

    TempRepo dirty;
    makeConflictingBranches(dirty);
    // The uncommitted edit makes git refuse the switch to other. The restack must stop there:
    // going on would rebase whatever branch is checked out, here main.
    dirty.writeFile("shared.txt", "uncommitted\n");
    const RepositoryActor dirtyActor(dirty.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    const auto refused = dirtyActor.restackBranch("other", "main");
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(dirty.currentBranch(), "main");
    EXPECT_EQ(dirty.readFile("shared.txt"), "uncommitted\n");
    EXPECT_EQ(dirtyActor.detectOperationState(), RepositoryOperationState::normal);
}

// A colleague moved the shared `develop` on the remote; this clone has fetched it but its own `develop`
// stays behind. A stack push must not rewind the remote's develop, and must still push a rewritten feature.
TEST_F(RepositoryActorBranchStacksTest, LeasePushNeverRewindsABranchThatIsOnlyBehindItsRemote) {
    TempRepo remote(TempRepo::Kind::bare);
    grow(repo, "develop", 1, "main");
    grow(repo, "feature", 1, "develop");
    repo.addRemote("origin", remote.path());
    repo.git({"push", "--quiet", "origin", "develop", "feature"});

    // commit-tree makes a commit on top of develop with the same tree and moves no local branch,
    // so local develop stays one commit behind.
    const QString colleagueTip = repo.git({"commit-tree", "-m", "colleague", "-p", "develop", "develop^{tree}"});
    repo.git({"push", "--quiet", "origin", colleagueTip + ":refs/heads/develop"});
    // After the fetch the tracking ref matches the remote. A lease alone would therefore let a
    // forced push through and drop the colleague's commit.
    repo.git({"fetch", "--quiet", "origin"});

    repo.checkout("feature");
    // Amending replaces the tip of feature, so its push is not a fast-forward and needs force.
    repo.git({"commit", "--quiet", "--amend", "--allow-empty", "-m", "feature rewritten"});

    EXPECT_EQ(actor.pushBranchWithLease("develop"), RepositoryActor::LeasePushOutcome::alreadyOnRemote);
    EXPECT_EQ(remote.git({"rev-parse", "develop"}), colleagueTip);
    EXPECT_EQ(actor.pushBranchWithLease("feature"), RepositoryActor::LeasePushOutcome::pushed);
    EXPECT_EQ(remote.git({"rev-parse", "feature"}), repo.git({"rev-parse", "feature"}));
    // The first push was made without -u, so it is the lease push that records the upstream.
    EXPECT_EQ(repo.git({"rev-parse", "--abbrev-ref", "feature@{upstream}"}), "origin/feature");
}

TEST_F(RepositoryActorBranchStacksTest, LeasePushRefusesARemoteBranchMovedSinceTheLastFetch) {
    TempRepo remote(TempRepo::Kind::bare);
    grow(repo, "feature", 1, "main");
    repo.addRemote("origin", remote.path());
    repo.git({"push", "--quiet", "-u", "origin", "feature"});
    // Someone else moves the remote feature; this repository has not fetched it.
    const QString foreign = repo.git({"commit-tree", "-m", "foreign", "-p", "feature", "feature^{tree}"});
    repo.git({"push", "--quiet", "origin", foreign + ":refs/heads/feature"});
    // The push above also moved the tracking ref in this repository. Setting it back recreates the
    // view of someone who has not fetched.
    repo.git({"update-ref", "refs/remotes/origin/feature", repo.git({"rev-parse", "feature"})});
    repo.git({"commit", "--quiet", "--amend", "--allow-empty", "-m", "mine"});

    // The lease expects the old tip but the remote holds the foreign commit, so the push throws
    // and the remote keeps what it had.
    EXPECT_THROW(actor.pushBranchWithLease("feature"), GitCLIError);
    EXPECT_EQ(remote.git({"rev-parse", "feature"}), foreign);
}

}  // namespace
