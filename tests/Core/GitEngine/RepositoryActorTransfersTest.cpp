/*
 * Runs an actor's fetch, pull and push operations against real git repositories in temporary
 * directories and checks the refs and history that result. The remote is moved by a second clone
 * using plain git, so the actor meets work it did not make itself. Outcomes are read back with
 * plain git too, not through the actor, so an operation cannot vouch for its own success. The
 * progress lines gathered by the handler live in the fixture, so calls within one test add to the
 * same list.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

namespace {

// A bare remote, the repository under test ("local", tracking origin/main) and a second clone ("peer")
// that publishes work of its own.
class RepositoryActorTransfersTest : public testing::Test {
protected:
    // The order matters: the push needs a commit on main, and the peer clones after it, so both
    // clones start at the same base commit. Cloning into "." works because git accepts an existing
    // directory as target if it is empty.
    RepositoryActorTransfersTest() {
        base = local.commitFile("shared.txt", "base\n", "base");
        local.addRemote("origin", remote.path());
        local.git({"push", "--quiet", "-u", "origin", "main"});
        peer.git({"clone", "--quiet", remote.path(), "."});
    }

    // The message doubles as file name, content and subject, so different messages never conflict
    // with each other. The push is unforced: it is rejected if the peer's main is behind the
    // remote's.
    QString publishFromPeer(const QString& message) const {
        const QString sha = peer.commitFile(message + ".txt", message.toUtf8() + "\n", message);
        peer.git({"push", "--quiet", "origin", "main"});
        return sha;
    }
    // rev-parse fails for a branch without an upstream; the exit code turns that into an empty
    // string, which then differs from any expected name.
    QString upstreamOf(const QString& branch) const {
        const auto run = local.runGit({"rev-parse", "--abbrev-ref", branch + "@{upstream}"});
        return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput).trimmed() : QString();
    }
    // Asks the bare repository itself, so a stale origin/ ref in a clone cannot hide a push that
    // did not arrive.
    QString remoteHead(const QString& branch) const { return remote.git({"rev-parse", "refs/heads/" + branch}); }

    RepositoryActor::ProgressHandler collector() {
        return [this](const QString& line) { progress << line; };
    }

    TempRepo remote{TempRepo::Kind::bare};
    TempRepo local;
    TempRepo peer{TempRepo::Kind::empty};
    // Must stay below local: members are initialized in declaration order, and the actor takes its
    // path from that repository.
    RepositoryActor actor{local.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
    QStringList progress;
    QString base;
};

TEST_F(RepositoryActorTransfersTest, FetchesEveryRemoteAndPrunesWithStreamedProgress) {
    // Creates the remote branch at base. The first fetch must bring it in, or the second would
    // have nothing to prune.
    peer.git({"push", "--quiet", "origin", "main:doomed"});
    actor.fetchAll();
    EXPECT_EQ(local.git({"rev-parse", "origin/doomed"}), base);

    const QString published = publishFromPeer("peer work");
    peer.git({"push", "--quiet", "origin", "--delete", "doomed"});
    actor.fetchAll(collector());

    EXPECT_EQ(local.git({"rev-parse", "origin/main"}), published);
    EXPECT_NE(local.runGit({"rev-parse", "-q", "--verify", "refs/remotes/origin/doomed"}).exitCode, 0);
    // git reports the transfer on standard error, which reaches the handler like standard output.
    EXPECT_TRUE(progress.contains("From " + remote.path())) << progress.join('\n').toStdString();
    // Lines must reach the handler without line ends or surrounding blanks.
    for (const QString& line : progress) EXPECT_EQ(line, line.trimmed());
}

TEST_F(RepositoryActorTransfersTest, PullsByMergeOrByRebase) {
    const QString published = publishFromPeer("peer work");
    // The local branch has no commit of its own here, so the merge is a fast-forward and the head
    // becomes exactly the peer's commit.
    actor.pull(false, collector());
    EXPECT_EQ(local.head(), published);
    EXPECT_FALSE(progress.isEmpty());

    publishFromPeer("more peer work");
    // Now each side has a commit the other lacks. A rebase puts "local work" on top of the peer's;
    // a merge would have added a merge commit to the log.
    local.commitFile("local.txt", "local\n", "local work");
    actor.pull(true);
    EXPECT_EQ(local.logSubjects(), (QStringList{"local work", "more peer work", "peer work", "base"}));
}

TEST_F(RepositoryActorTransfersTest, PullsWithOptionsFromANamedRemoteAndBranch) {
    publishFromPeer("peer work");
    const QString localWork = local.commitFile("local.txt", "local\n", "local work");

    // The histories have diverged, so no fast-forward is possible: with the last flag set the pull
    // must fail and leave the head alone. With the rebase flag instead, the same pull succeeds
    // below.
    EXPECT_THROW(actor.pullWithOptions("origin", QString("main"), false, true), GitCLIError);
    EXPECT_EQ(local.head(), localWork);

    actor.pullWithOptions("origin", QString("main"), true, false, collector());
    EXPECT_EQ(local.logSubjects(), (QStringList{"local work", "peer work", "base"}));
    EXPECT_FALSE(progress.isEmpty());
}

TEST_F(RepositoryActorTransfersTest, TheFirstPushOfABranchPublishesItAndSetsItsUpstream) {
    local.createBranch("feature");
    local.checkout("feature");
    // The new branch has no upstream and is unknown to the remote, so the push has to create it
    // there and record the tracking itself.
    const QString work = local.commitFile("feature.txt", "feature\n", "feature work");

    actor.push(false, false, collector());

    EXPECT_EQ(remoteHead("feature"), work);
    EXPECT_EQ(upstreamOf("feature"), "origin/feature");
    EXPECT_TRUE(progress.contains("To " + remote.path())) << progress.join('\n').toStdString();
}

TEST_F(RepositoryActorTransfersTest, PublishesToOriginEvenWhenAnotherRemoteComesFirst) {
    TempRepo first(TempRepo::Kind::bare);
    // Renaming the remote also moves main's upstream to the new name, which is why the upstream is
    // removed below before the push has to choose a remote.
    local.git({"remote", "rename", "origin", "mirror"});
    local.addRemote("another", first.path());
    local.addRemote("origin", remote.path());
    local.git({"branch", "--quiet", "--unset-upstream", "main"});

    actor.push(false, false);

    // The remote behind origin already has this commit, so what the push has to achieve is the
    // choice of remote and the recorded upstream.
    EXPECT_EQ(upstreamOf("main"), "origin/main");
    EXPECT_TRUE(first.branches().isEmpty());
}

TEST_F(RepositoryActorTransfersTest, PushesToAnUpstreamOfTheSameNameOrOfAnotherNameWhenPushDefaultSaysSo) {
    const QString onMain = local.commitFile("main.txt", "main\n", "main work");
    actor.push(false, false);
    EXPECT_EQ(remoteHead("main"), onMain);

    // Git pushes onto an upstream of another name only when push.default is "upstream".
    local.git({"config", "push.default", "upstream"});
    local.git({"checkout", "--quiet", "-b", "work", "--track", "origin/main"});
    const QString onWork = local.commitFile("work.txt", "work\n", "work on the tracked branch");

    actor.push(false, false, collector());

    EXPECT_EQ(remoteHead("main"), onWork);
    EXPECT_EQ(remote.branches(), QStringList{"main"});
    EXPECT_EQ(upstreamOf("work"), "origin/main");

    // The explicit forms follow the same upstream when they push to its remote.
    const QString again = local.commitFile("work.txt", "work 2\n", "more work");
    // Each form gets a fresh commit first, so the check on the remote cannot pass on the strength
    // of the previous push. Note that the two calls take branch and remote in opposite order.
    actor.pushSpecificBranch("work", "origin", false, false);
    EXPECT_EQ(remoteHead("main"), again);
    const QString more = local.commitFile("work.txt", "work 3\n", "even more work");
    actor.pushWithOptions("origin", "work", false, false, false);
    EXPECT_EQ(remoteHead("main"), more);
    EXPECT_EQ(remote.branches(), QStringList{"main"});
}

TEST_F(RepositoryActorTransfersTest, RewrittenHistoryNeedsAForcedPush) {
    struct Case {
        bool withLease;
        bool unconditional;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        // The flags in the message make a different commit each round. It replaces the commit the
        // remote holds instead of following it, so the unforced push below is no fast-forward; the
        // forced one levels both sides for the next round.
        local.git({"commit", "--quiet", "--amend", "-m", QString("rewritten %1 %2").arg(c.withLease).arg(c.unconditional)});
        EXPECT_THROW(actor.push(false, false), GitCLIError);

        actor.push(c.withLease, c.unconditional);

        EXPECT_EQ(remoteHead("main"), local.head()) << c.withLease << c.unconditional;
    }
}

TEST_F(RepositoryActorTransfersTest, PushesANamedBranchAndTags) {
    local.createBranch("topic");
    local.tag("v1.0", "First release");

    // main stays checked out, so the branch that is pushed comes from the argument and not from
    // HEAD. The third argument asks for the upstream to be set.
    actor.pushSpecificBranch("topic", "origin", true, false, collector());
    EXPECT_EQ(remoteHead("topic"), base);
    EXPECT_EQ(upstreamOf("topic"), "origin/topic");
    EXPECT_FALSE(progress.isEmpty());

    // main is already level with the remote, so the last flag, which sends the tags, is what has
    // an effect.
    actor.pushWithOptions("origin", "main", false, false, true);
    EXPECT_EQ(remote.tags(), QStringList{"v1.0"});

    EXPECT_THROW(actor.pushSpecificBranch("", "origin", false, false), GitCLIError);
}

TEST_F(RepositoryActorTransfersTest, FailuresCarryGitsMessage) {
    // With a detached HEAD there is no current branch to push.
    local.git({"checkout", "--quiet", "--detach"});
    EXPECT_THROW(actor.push(false, false), GitCLIError);

    local.git({"remote", "set-url", "origin", remote.path() + "/missing"});
    try {
        actor.fetchAll(collector());
        FAIL() << "a fetch from a missing remote must fail";
    } catch (const GitCLIError& error) {
        EXPECT_EQ(error.kind(), GitCLIError::Kind::nonZeroExit);
        EXPECT_TRUE(error.standardError().contains("does not appear to be a git repository"))
            << error.standardError().toStdString();
    }
}

}  // namespace

TEST_F(RepositoryActorTransfersTest, ALeasedPushNeverReplacesWorkThatWasFetchedButNeverTakenIn) {
    // The fetch moves origin/main to the peer's commit, so a lease on origin/main alone would hold: the
    // push must still refuse, as that commit is in no version of the local branch.
    struct Case {
        const char* route;
        std::function<void()> push;
    };
    const QList<Case> routes{
        {"push", [&] { actor.push(true, false); }},
        {"push with options", [&] { actor.pushWithOptions("origin", "main", false, true, false); }},
        {"push of a named branch", [&] { actor.pushSpecificBranch("main", "origin", false, true); }},
    };
    for (const Case& c : routes) {
        // These two steps take in the peer commit that the previous round left on the remote, so
        // every round starts level with it.
        local.git({"fetch", "--quiet", "origin"});
        local.git({"reset", "--hard", "--quiet", "origin/main"});
        local.commitFile(QString(c.route) + ".txt", "mine\n", QString("mine for ") + c.route);
        local.git({"push", "--quiet", "origin", "main"});
        local.git({"commit", "--quiet", "--amend", "-m", QString("rewritten for ") + c.route});
        // The peer must take in the published commit before adding its own, or its unforced push
        // would be rejected. The remote then holds "mine" plus the peer's commit, while the local
        // branch holds the amended "mine".
        peer.git({"pull", "--quiet", "--ff-only", "origin", "main"});
        const QString theirs = publishFromPeer(QString("peer work before ") + c.route);
        local.git({"fetch", "--quiet", "origin"});

        EXPECT_THROW(c.push(), GitCLIError) << c.route;
        EXPECT_EQ(remoteHead("main"), theirs) << c.route << ": the peer's commit stays";
    }
}

// Git's own lease with "--force-if-includes" (2.39) refuses every push onto a remote branch of another name,
// where push.default=upstream sends one.
TEST_F(RepositoryActorTransfersTest, ALeasedPushOfARewrittenBranchReachesItsUpstreamOfAnotherName) {
    local.git({"config", "push.default", "upstream"});
    struct Case {
        const char* route;
        std::function<void()> push;
    };
    const QList<Case> routes{
        {"push", [&] { actor.push(true, false); }},
        {"push with options", [&] { actor.pushWithOptions("origin", "work", false, true, false); }},
        {"push of a named branch", [&] { actor.pushSpecificBranch("work", "origin", false, true); }},
    };
    for (const Case& c : routes) {
        // -B creates the branch in the first round and resets it in later ones to origin/main,
        // where the previous push left it.
        local.git({"checkout", "--quiet", "-B", "work", "--track", "origin/main"});
        local.commitFile(QString(c.route) + ".txt", "mine\n", QString("mine for ") + c.route);
        // Publishes the commit that the amend then replaces, so the push under test has to rewrite
        // the remote's main.
        actor.push(false, false);
        local.git({"commit", "--quiet", "--amend", "-m", QString("rewritten for ") + c.route});

        c.push();

        EXPECT_EQ(remoteHead("main"), local.head()) << c.route;
        EXPECT_EQ(remote.branches(), QStringList{"main"}) << c.route;
        EXPECT_EQ(upstreamOf("work"), "origin/main") << c.route;
    }
}

TEST_F(RepositoryActorTransfersTest, PushingTheCurrentBranchPushesNoOtherWhateverPushDefaultSays) {
    // With push.default=matching a plain push sends every branch the remote also has, and a forced one
    // replaces those branches with the local, older copies.
    local.git({"config", "push.default", "matching"});
    local.git({"push", "--quiet", "origin", "main:other"});
    // This copy stays at base while the peer moves the remote's branch on, so a push that included
    // it would be rejected, or with force would drop the peer's commit.
    local.git({"branch", "other", "main"});
    peer.git({"fetch", "--quiet", "origin"});
    peer.git({"checkout", "--quiet", "-b", "other", "origin/other"});
    const QString theirs = peer.commitFile("theirs.txt", "theirs\n", "theirs on other");
    peer.git({"push", "--quiet", "origin", "other"});
    local.git({"fetch", "--quiet", "origin"});

    struct Case {
        const char* route;
        std::function<void()> push;
    };
    const QList<Case> routes{
        {"push", [&] { actor.push(false, false); }},
        {"forced push", [&] { actor.push(false, true); }},
        {"push with options, no remote named", [&] { actor.pushWithOptions("", "", false, false, false); }},
    };
    for (const Case& c : routes) {
        local.commitFile(QString(c.route) + ".txt", "mine\n", c.route);
        c.push();
        EXPECT_EQ(remoteHead("main"), local.head()) << c.route;
        EXPECT_EQ(remoteHead("other"), theirs) << c.route << ": the other branch is left alone";
    }
}
