/*
 * Runs RepositoryActor's history work against real git repositories: picking, reverting,
 * resetting, checking out, tagging, handling branches, pushing, and loading or exporting commits.
 * The fixture builds a small forked history and records the SHA of each commit; a test then calls
 * the actor and reads the outcome back, mostly through TempRepo's own git calls, so that the actor
 * does not vouch for itself. Googletest constructs a new fixture for every test, so a test may
 * rewrite the history freely. Failures are expected as GitCLIError, and several tests also check
 * what state the repository is left in after one.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <functional>

namespace {

// A repository whose "main" holds "base" then "main work", with a branch "side" forked at "base" that
// adds one commit of its own.
class RepositoryActorHistoryTest : public testing::Test {
protected:
    // The order makes the fork: "side" has to be created before "main work" is committed, or it
    // would already contain that commit. The last checkout matters too, since cherry-pick, revert
    // and reset act on the branch that is checked out, and the tests expect that to be "main".
    RepositoryActorHistoryTest() {
        base = repo.commitFile("shared.txt", "one\ntwo\nthree\n", "base");
        repo.createBranch("side");
        mainWork = repo.commitFile("shared.txt", "one\ntwo (main)\nthree\n", "main work");
        repo.checkout("side");
        sideWork = repo.commitFile("side.txt", "from side\n", "side work");
        repo.checkout("main");
    }

    // With --verify, rev-parse exits with zero only if the name resolves to a single object. The
    // exit code is the answer, so a missing ref gives false here.
    bool refExists(const QString& ref) const { return repo.runGit({"rev-parse", "-q", "--verify", ref}).exitCode == 0; }

    // Must stay declared before the actor: members are initialized in declaration order, and the
    // actor's initializer calls repo.path().
    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
    QString base, mainWork, sideWork;
};

TEST_F(RepositoryActorHistoryTest, CherryPickAppliesTheCommitOnTopOfTheCurrentBranch) {
    actor.cherryPick(sideWork);

    // Subjects come newest first. The pick adds a new commit above "main work" instead of moving
    // the branch to sideWork, and it cannot conflict because "main" has no side.txt.
    EXPECT_EQ(repo.logSubjects(), (QStringList{"side work", "main work", "base"}));
    EXPECT_EQ(repo.readFile("side.txt"), "from side\n");
    EXPECT_EQ(repo.statusPorcelain(), "");
}

TEST_F(RepositoryActorHistoryTest, ACherryPickThatConflictsFailsAndLeavesThePickInProgress) {
    repo.checkout("side");
    // On "side" the file still has the text from "base", so this commit changes "two" to "two
    // (side)", while "main" has already changed the same line to "two (main)". Git cannot merge
    // the two edits by itself.
    const QString conflicting = repo.commitFile("shared.txt", "one\ntwo (side)\nthree\n", "side edit");
    repo.checkout("main");

    try {
        actor.cherryPick(conflicting);
        // Reached only if nothing was thrown. FAIL() also returns from the test, so the state
        // checks below do not run on a pick that went through.
        FAIL() << "a conflicting pick must fail";
    } catch (const GitCLIError& error) {
        EXPECT_EQ(error.kind(), GitCLIError::Kind::nonZeroExit);
        EXPECT_TRUE(error.standardError().contains("conflict", Qt::CaseInsensitive)) << error.standardError().toStdString();
    }
    // Git keeps CHERRY_PICK_HEAD while a pick is stopped on a conflict. Together with the unmoved
    // HEAD and the markers in the file, it shows that the user can still resolve or abort the
    // pick.
    EXPECT_TRUE(refExists("CHERRY_PICK_HEAD"));
    EXPECT_EQ(repo.head(), mainWork);
    EXPECT_TRUE(repo.readFile("shared.txt").contains("<<<<<<<"));
}

TEST_F(RepositoryActorHistoryTest, ACherryPickWhoseChangeIsAlreadyHereFailsInPlainWordsAndLeavesNoPickInProgress) {
    actor.cherryPick(sideWork);
    const QString head = repo.head();

    try {
        // The first pick already brought side.txt in, so this one comes out empty. Plain git stops
        // at an empty pick and leaves CHERRY_PICK_HEAD behind, which is why the test checks for
        // that ref as well as for the message.
        actor.cherryPick(sideWork);
        FAIL() << "a pick that changes nothing must fail";
    } catch (const GitCLIError& error) {
        EXPECT_EQ(error.errorDescription(), QStringLiteral("The changes of %1 are already on this branch; nothing was "
                                                           "cherry-picked.")
                                                .arg(sideWork.left(7)));
    }
    EXPECT_FALSE(refExists("CHERRY_PICK_HEAD"));
    EXPECT_EQ(repo.head(), head);
    EXPECT_EQ(repo.statusPorcelain(), "");
}

TEST_F(RepositoryActorHistoryTest, RevertAddsACommitThatUndoesTheChange) {
    actor.revertCommit(mainWork);

    EXPECT_EQ(repo.logSubjects().first(), "Revert \"main work\"");
    EXPECT_EQ(repo.readFile("shared.txt"), "one\ntwo\nthree\n");
}

TEST_F(RepositoryActorHistoryTest, ResetMovesTheBranchAndKeepsWhatEachModeKeeps) {
    // All three modes move the branch to "base" and differ in what else follows it: soft keeps
    // index and file, mixed resets only the index, hard resets both. The index texts lack the last
    // line feed because showIndexFile returns the text without it.
    struct Case {
        GitResetMode mode;
        QString indexText;
        QByteArray workingText;
    };
    const QString mainText = "one\ntwo (main)\nthree";
    for (const Case& c : {Case{GitResetMode::soft, mainText, "one\ntwo (main)\nthree\n"},
                          Case{GitResetMode::mixed, "one\ntwo\nthree", "one\ntwo (main)\nthree\n"},
                          Case{GitResetMode::hard, "one\ntwo\nthree", "one\ntwo\nthree\n"}}) {
        // Puts "main" back on its second commit. After the previous case it stands at "base", the
        // root commit, where HEAD~1 would name nothing.
        repo.git({"reset", "--quiet", "--hard", mainWork});

        actor.reset("HEAD~1", c.mode);

        EXPECT_EQ(repo.head(), base) << rawValue(c.mode).toStdString();
        EXPECT_EQ(repo.currentBranch(), "main");
        EXPECT_EQ(repo.showIndexFile("shared.txt"), c.indexText) << rawValue(c.mode).toStdString();
        EXPECT_EQ(repo.readFile("shared.txt"), c.workingText) << rawValue(c.mode).toStdString();
    }
}

TEST_F(RepositoryActorHistoryTest, ResetReadsItsTargetAsARevisionEvenWhenAFileHasThatName) {
    // Now "side" is both a branch and a file in the working tree. Git refuses such a word as
    // ambiguous unless the command says which of the two is meant.
    repo.commitFile("side", "a file named like the branch\n", "add a file named side");

    actor.reset("side", GitResetMode::hard);

    EXPECT_EQ(repo.head(), sideWork);
}

TEST_F(RepositoryActorHistoryTest, CheckoutOfACommitDetachesHead) {
    actor.checkoutCommit(base);

    EXPECT_EQ(repo.head(), base);
    // A detached HEAD is on no branch, which currentBranch() reports as an empty string.
    EXPECT_EQ(repo.currentBranch(), "");
    EXPECT_EQ(repo.readFile("shared.txt"), "one\ntwo\nthree\n");
}

TEST_F(RepositoryActorHistoryTest, TagsAreLightweightWithoutAMessageAndAnnotatedWithOne) {
    struct Case {
        QString name;
        // Both an absent message and one of nothing but white space should give a lightweight tag,
        // whose ref points straight at the commit ("commit"). Real text gives a tag object of its
        // own ("tag"), with the message trimmed.
        std::optional<QString> message;
        QString objectType;
        QString annotation;
    };
    for (const Case& c : {Case{"plain", std::nullopt, "commit", ""},
                          Case{"blank", QString(" \n\t "), "commit", ""},
                          Case{"release", QString("  Release one \n"), "tag", "Release one"}}) {
        actor.createTag(c.name, c.message, base);

        EXPECT_EQ(repo.git({"cat-file", "-t", "refs/tags/" + c.name}), c.objectType) << c.name.toStdString();
        // The ^{commit} suffix follows an annotated tag to its commit and changes nothing for a
        // lightweight one, so a single check serves both kinds.
        EXPECT_EQ(repo.git({"rev-parse", "refs/tags/" + c.name + "^{commit}"}), base) << c.name.toStdString();
        if (c.objectType == "tag") {
            // The stored message ends in a line feed and for-each-ref adds another after it; one
            // of the two is still there in what git() returns.
            EXPECT_EQ(repo.git({"for-each-ref", "--format=%(contents)", "refs/tags/" + c.name}), c.annotation + "\n");
        }
    }

    // A name already in use is refused even for another commit, so "release" is still in the list
    // below.
    EXPECT_THROW(actor.createTag("release", std::nullopt, mainWork), GitCLIError);
    actor.deleteTag("plain");
    EXPECT_EQ(repo.tags(), (QStringList{"blank", "release"}));
}

TEST_F(RepositoryActorHistoryTest, MessagesKeepTheirLinesThatBeginWithAHash) {
    // An issue number or a Markdown heading is text the user typed, not a comment to strip, whatever git
    // strips by default (tags) or by the user's configuration (commit.cleanup).
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<QString()> stored;
    };
    const QString typedBody = QStringLiteral("# Notes\nkept line");
    // The cases depend on their order: the amend rewrites the commit made by the case before it
    // and relies on the commit.cleanup value set there.
    const QList<Case> cases{
        {"annotated tag", [&] { actor.createTag("v1", "#42 Release\n\n" + typedBody, base); },
         [&] { return repo.git({"for-each-ref", "--format=%(contents)", "refs/tags/v1"}); }},
        {"commit, commit.cleanup=strip",
         [&] {
             // With "strip", git drops message lines that start with "#", which would remove both
             // the subject and the "# Notes" heading unless the actor overrides the setting.
             repo.git({"config", "commit.cleanup", "strip"});
             repo.writeFile("c.txt", "c\n");
             repo.stage({"c.txt"});
             actor.commit("#42 Release", typedBody, false);
         },
         [&] { return repo.git({"log", "-1", "--format=%B"}); }},
        {"amend, commit.cleanup=strip", [&] { actor.commit("#42 Release", typedBody, true); },
         [&] { return repo.git({"log", "-1", "--format=%B"}); }},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(c.stored().trimmed(), "#42 Release\n\n" + typedBody) << c.what;
    }
}

TEST_F(RepositoryActorHistoryTest, RenamesBranchesAndDeletesOnlyMergedOnesWithoutForce) {
    actor.renameBranch("side", "feature");
    EXPECT_EQ(repo.branches(), (QStringList{"feature", "main"}));

    // The renamed branch still holds "side work", which "main" does not contain, so git counts it
    // as unmerged.
    try {
        actor.deleteBranch("feature", false);
        FAIL() << "an unmerged branch must not be deleted without force";
    } catch (const GitCLIError& error) {
        EXPECT_TRUE(error.standardError().contains("not fully merged")) << error.standardError().toStdString();
    }
    EXPECT_EQ(repo.branches(), (QStringList{"feature", "main"}));

    actor.deleteBranch("feature", true);
    EXPECT_EQ(repo.branches(), (QStringList{"main"}));

    // This branch points at "base", an ancestor of "main", so it counts as merged and goes without
    // force.
    repo.createBranch("merged", base);
    actor.deleteBranch("merged", false);
    EXPECT_EQ(repo.branches(), (QStringList{"main"}));
}

TEST_F(RepositoryActorHistoryTest, PushesAndDeletesOnTheRemote) {
    // The remote is bare because git by default refuses a push to the branch that a non-bare
    // repository has checked out.
    TempRepo remote(TempRepo::Kind::bare);
    repo.addRemote("origin", remote.path());
    repo.git({"push", "--quiet", "origin", "main", "side"});
    repo.tag("v1.0", "First release");

    actor.pushTag("v1.0", "origin");
    EXPECT_EQ(remote.tags(), QStringList{"v1.0"});
    // The type "tag" shows that the annotated tag object itself arrived, and not just a ref to its
    // commit.
    EXPECT_EQ(remote.git({"cat-file", "-t", "v1.0"}), "tag");

    actor.deleteRemoteBranch("origin", "side");
    EXPECT_EQ(remote.branches(), QStringList{"main"});
}

TEST_F(RepositoryActorHistoryTest, ATagAndABranchOfTheSameNameAreEachPushedOrDeletedAsWhatTheyAre) {
    TempRepo remote(TempRepo::Kind::bare);
    repo.addRemote("origin", remote.path());
    // From here "side" is both a branch and a tag, so the short name alone would be ambiguous in a
    // push. The steps below pass only if the actor says which kind of ref it means.
    repo.tag("side", "Tag named like the branch");
    repo.tag("gone");  // on the remote only as a tag: its branch was deleted there, and the fetch is old
    repo.git({"push", "--quiet", "origin", "refs/heads/side", "refs/tags/gone"});
    // Reads the remote afresh on each call. The refs come sorted by full name, so refs/heads
    // precedes refs/tags and the lists can be compared in order.
    const auto remoteRefs = [&] { return remote.git({"for-each-ref", "--format=%(refname)"}).split('\n'); };

    actor.pushTag("side", "origin");
    EXPECT_EQ(remoteRefs(), (QStringList{"refs/heads/side", "refs/tags/gone", "refs/tags/side"}));
    EXPECT_EQ(remote.git({"rev-parse", "refs/heads/side"}), sideWork) << "the branch is where it was";

    actor.deleteRemoteBranch("origin", "side");
    EXPECT_EQ(remoteRefs(), (QStringList{"refs/tags/gone", "refs/tags/side"})) << "the branch went, the tag stays";

    // A branch that the remote no longer has is not an error either: an exception here would fail
    // the test.
    actor.deleteRemoteBranch("origin", "gone");
    EXPECT_EQ(remoteRefs(), (QStringList{"refs/tags/gone", "refs/tags/side"})) << "no branch to delete: the tag stays";
}

TEST_F(RepositoryActorHistoryTest, LoadsTheHistoryOfOneRefOrOfAllRefsButTheStash) {
    // A stash is stored as commits under refs/stash, which a log of all refs would include. It is
    // made first so that the counts below would show it.
    repo.writeFile("shared.txt", "stashed\n");
    repo.stash("parked");

    EXPECT_EQ(subjects(actor.loadCommits(QString("side"), 50)), (QStringList{"side work", "base"}));

    // No value and an empty string both ask for all refs.
    for (const std::optional<QString>& everything : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const QList<Commit> commits = actor.loadCommits(everything, 50);
        ASSERT_EQ(commits.size(), 3);
        // Only the last place is fixed. "base" is the parent of both other commits, but those two
        // may have the same commit time, so their order is left open.
        EXPECT_EQ(subjects(commits).mid(2), QStringList{"base"});
        EXPECT_TRUE(subjects(commits).contains("side work"));
        EXPECT_TRUE(subjects(commits).contains("main work"));
    }

    const QList<Commit> newest = actor.loadCommits(QString("main"), 1);
    ASSERT_EQ(newest.size(), 1);
    EXPECT_EQ(newest[0].sha, mainWork);
    EXPECT_EQ(newest[0].parentSHAs, QStringList{base});
    EXPECT_EQ(newest[0].authorEmail, "tester@kelvo.test");
    // The newest commit of "main" is also checked out, so it has one badge for HEAD and, after it,
    // one for the branch.
    ASSERT_EQ(newest[0].refBadges.size(), 2);
    EXPECT_EQ(newest[0].refBadges[0].kind, CommitRefBadge::Kind::head);
    EXPECT_EQ(newest[0].refBadges[1].name, "main");

    // An unknown ref gives an empty list and no exception.
    EXPECT_TRUE(actor.loadCommits(QString("no-such-ref"), 50).isEmpty());
}

TEST_F(RepositoryActorHistoryTest, LoadsTheHistoryOfARefNamedLikeAFile) {
    // Creates the same clash of branch and file name as in the reset test, this time for reading
    // the log.
    repo.commitFile("side", "a file named like the branch\n", "add a file named side");

    EXPECT_EQ(subjects(actor.loadCommits(QString("side"), 50)), (QStringList{"side work", "base"}));
}

TEST_F(RepositoryActorHistoryTest, ExportsTheMailFormattedPatchOfOneCommitUnchanged) {
    const QString patch = QString::fromUtf8(actor.exportCommitPatch(sideWork));

    // A patch in mail format opens with a "From", the full SHA and a space.
    EXPECT_TRUE(patch.startsWith("From " + sideWork + " ")) << patch.toStdString();
    EXPECT_TRUE(patch.contains("Subject: [PATCH] side work\n"));
    EXPECT_TRUE(patch.contains("+from side\n"));
    // The final line feed belongs to the patch; output trimmed like other git answers would lose
    // it.
    EXPECT_TRUE(patch.endsWith('\n'));
}

}  // namespace
