/*
 * Tests switching, creating, merging, rebasing and tracking branches through the actor, with plain
 * git used to check the outcome. The fixture gives two branches that have diverged without
 * conflict, and leaves main checked out; a test that needs a conflict adds one. Much of the
 * attention goes to names git can read in more than one way: a branch that shares its name with a
 * file or a tag, or one called "@". Operations that fail must throw and leave the repository in
 * the state git left it in.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QDir>

#include <functional>

namespace {

// "main" holds "base" then "main work"; "side", forked at "base", adds "side work".
class RepositoryActorBranchesTest : public testing::Test {
protected:
    // side has to be created before the second commit on main, or the two would not diverge.
    RepositoryActorBranchesTest() {
        base = repo.commitFile("shared.txt", "one\ntwo\nthree\n", "base");
        repo.createBranch("side");
        mainWork = repo.commitFile("main.txt", "main\n", "main work");
        repo.checkout("side");
        sideWork = repo.commitFile("side.txt", "side\n", "side work");
        repo.checkout("main");
    }

    // Both branches change line two of shared.txt, so a merge or rebase between them must
    // conflict. Ends on main, where the tests expect to start.
    void commitConflictingEdits() const {
        repo.commitFile("shared.txt", "one\ntwo (main)\nthree\n", "main edit");
        repo.checkout("side");
        repo.commitFile("shared.txt", "one\ntwo (side)\nthree\n", "side edit");
        repo.checkout("main");
    }

    // Asks git where the file lives rather than assuming .git, and resolves a relative answer
    // against the repository.
    bool gitPathExists(const QString& name) const {
        return QDir(repo.path()).exists(repo.git({"rev-parse", "--git-path", name}));
    }
    // rev-parse fails for a branch without an upstream, and that is an expected answer here, so
    // the exit code is turned into an empty string.
    QString upstreamOf(const QString& branch) const {
        const auto run = repo.runGit({"rev-parse", "--abbrev-ref", branch + "@{upstream}"});
        return run.exitCode == 0 ? QString::fromUtf8(run.standardOutput).trimmed() : QString();
    }

    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
    QString base, mainWork, sideWork;
};

TEST_F(RepositoryActorBranchesTest, SwitchesToABranchNamedLikeAFileWithoutTouchingTheFile) {
    repo.commitFile("docs", "tracked file named like the branch\n", "add docs");
    repo.createBranch("docs");
    // The branch and HEAD hold the same docs file, so a real switch carries the edit over, while
    // restoring the path would wipe it out.
    repo.writeFile("docs", "edited, not committed\n");

    actor.checkoutBranch("docs");

    EXPECT_EQ(repo.currentBranch(), "docs");
    EXPECT_EQ(repo.readFile("docs"), "edited, not committed\n");
}

TEST_F(RepositoryActorBranchesTest, ANameThatIsOnlyAFileIsNoBranchAndTheFileKeepsItsEdits) {
    repo.commitFile("notes", "committed\n", "add notes");
    repo.writeFile("notes", "edited, not committed\n");

    // Given to a bare git checkout, this name would be taken as a path and the edit overwritten
    // from the index. The actor has to fail instead.
    EXPECT_THROW(actor.checkoutBranch("notes"), GitCLIError);

    EXPECT_EQ(repo.currentBranch(), "main");
    EXPECT_EQ(repo.readFile("notes"), "edited, not committed\n");
}

TEST_F(RepositoryActorBranchesTest, CreatesABranchAndSwitchesOnlyWhenAsked) {
    actor.createBranch("parked", false);
    EXPECT_EQ(repo.currentBranch(), "main");
    EXPECT_EQ(repo.git({"rev-parse", "parked"}), mainWork);

    actor.createBranch("topic", true);
    EXPECT_EQ(repo.currentBranch(), "topic");
    EXPECT_EQ(repo.head(), mainWork);

    // An existing name is an error even when switching was asked for; it does not fall back to
    // checking out parked.
    EXPECT_THROW(actor.createBranch("parked", true), GitCLIError);
    EXPECT_EQ(repo.currentBranch(), "topic");
}

TEST_F(RepositoryActorBranchesTest, MergesABranchIntoTheCurrentOne) {
    actor.mergeBranch("side");

    // rev-list prints the commit and then its parents. The first parent must be the old tip of
    // main and the second the tip of side.
    EXPECT_EQ(repo.git({"rev-list", "--parents", "-n", "1", "HEAD"}), repo.head() + " " + mainWork + " " + sideWork);
    EXPECT_EQ(repo.readFile("side.txt"), "side\n");
}

TEST_F(RepositoryActorBranchesTest, AMergeThatConflictsFailsAndLeavesTheMergeInProgress) {
    commitConflictingEdits();

    // The merge is not aborted on failure: MERGE_HEAD and the conflict markers stay, so it can be
    // resolved or aborted later.
    EXPECT_THROW(actor.mergeBranch("side"), GitCLIError);

    EXPECT_TRUE(gitPathExists("MERGE_HEAD"));
    EXPECT_TRUE(repo.readFile("shared.txt").contains("<<<<<<<"));
}

TEST_F(RepositoryActorBranchesTest, RebasesTheCurrentBranchOntoAnother) {
    actor.rebaseOnto("side");

    // Newest first: main work has been replayed on top of side work.
    EXPECT_EQ(repo.logSubjects(), (QStringList{"main work", "side work", "base"}));
    EXPECT_EQ(repo.currentBranch(), "main");
}

TEST_F(RepositoryActorBranchesTest, ARebaseThatConflictsFailsAndLeavesTheRebaseInProgress) {
    commitConflictingEdits();

    EXPECT_THROW(actor.rebaseOnto("side"), GitCLIError);

    // Which of the two directories git uses depends on its rebase backend, so either one counts.
    EXPECT_TRUE(gitPathExists("rebase-merge") || gitPathExists("rebase-apply"));
    EXPECT_TRUE(repo.readFile("shared.txt").contains("<<<<<<<"));
}

TEST_F(RepositoryActorBranchesTest, MergesAndRebasesOntoTheBranchNotATagOfTheSameName) {
    // git reads a bare name as a tag before a branch: a release branch that moved on from its tag of the
    // same name would otherwise be merged or rebased onto as it was at the tag.
    repo.checkout("side");
    // The tag stays on side work while the branch goes on to the fix, so fix.txt shows which of
    // the two was used.
    repo.tag("side");
    const QString sideFix = repo.commitFile("fix.txt", "fix\n", "fix on side");
    repo.checkout("main");
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    for (const Case& c : {Case{"merge", [&] { actor.mergeBranch("side"); }},
                          Case{"rebase", [&] { actor.rebaseOnto("side"); }}}) {
        // Back to the same start, so the rebase cannot pass on what the merge before it brought
        // in.
        repo.git({"reset", "--hard", "--quiet", mainWork});
        c.run();
        EXPECT_EQ(repo.runGit({"merge-base", "--is-ancestor", sideFix, "HEAD"}).exitCode, 0)
            << c.what << ": the branch's newest commit is in";
        EXPECT_TRUE(repo.fileExists("fix.txt")) << c.what;
    }
}

TEST_F(RepositoryActorBranchesTest, ABranchNamedAtIsThatBranchNotHead) {
    // Git shortens refs/heads/@ to "@" and reads "@" as HEAD: merged, rebased onto, branched from or compared
    // by that name, the branch would be the checked-out commit and nothing would happen.
    repo.createBranch("@", "side");
    // The name is given both short and in full, since callers may hold either form.
    struct Case {
        const char* what;
        std::function<void()> run;
        QString holdingSideWork;  // the ref that must now contain the branch's commit
    };
    for (const Case& c :
         {Case{"merge", [&] { actor.mergeBranch("@"); }, "HEAD"},
          Case{"merge in full", [&] { actor.mergeBranch("refs/heads/@"); }, "HEAD"},
          Case{"rebase", [&] { actor.rebaseOnto("@"); }, "HEAD"},
          Case{"new branch", [&] { actor.createBranch("from-at", false, QStringLiteral("refs/heads/@")); },
               "refs/heads/from-at"}}) {
        repo.git({"reset", "--hard", "--quiet", mainWork});
        repo.runGit({"branch", "--quiet", "-D", "from-at"});
        c.run();
        EXPECT_EQ(repo.runGit({"merge-base", "--is-ancestor", sideWork, c.holdingSideWork}).exitCode, 0) << c.what;
    }
    repo.git({"reset", "--hard", "--quiet", mainWork});
    // The full ref is needed on git's side too: with main checked out, main..@ would compare main
    // with itself and be empty.
    const QString plainGitsCommits = repo.git({"log", "--format=%s", "main..refs/heads/@"});
    const QStringList compared = actor.loadBranchComparison("main", "@").commits;
    // Only side work is on "@" and not on main. The entry ends with the subject, after a space.
    ASSERT_EQ(compared.size(), 1);
    EXPECT_TRUE(compared[0].endsWith(" " + plainGitsCommits)) << compared[0].toStdString();
}

TEST_F(RepositoryActorBranchesTest, SetsAndClearsUpstreamsAndChecksOutTrackingBranches) {
    TempRepo remote(TempRepo::Kind::bare);
    repo.addRemote("origin", remote.path());
    // side is pushed under two names, so origin/side and origin/feature both exist at the same
    // commit and no upstream is set yet.
    repo.git({"push", "--quiet", "origin", "main", "side", "side:feature"});

    actor.setBranchUpstream("side", QString("origin/feature"));
    EXPECT_EQ(upstreamOf("side"), "origin/feature");

    // No value and an empty string both mean no upstream. It is set again in each round, so that
    // there is something to clear.
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QString())}) {
        repo.git({"branch", "--quiet", "--set-upstream-to=origin/side", "side"});
        actor.setBranchUpstream("side", none);
        EXPECT_EQ(upstreamOf("side"), "");
    }

    // feature exists only on the remote so far. The call creates the local branch at the remote's
    // commit, switches to it and sets its upstream.
    actor.checkoutTrackingRemoteBranch("origin", "feature");
    EXPECT_EQ(repo.currentBranch(), "feature");
    EXPECT_EQ(repo.head(), sideWork);
    EXPECT_EQ(upstreamOf("feature"), "origin/feature");

    // The local branch exists now.
    EXPECT_THROW(actor.checkoutTrackingRemoteBranch("origin", "feature"), GitCLIError);
}

}  // namespace
