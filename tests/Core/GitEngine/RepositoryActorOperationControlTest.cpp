#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"
#include "support/ConflictingBranches.h"

#include <gtest/gtest.h>

namespace {

// Stops `command` on the conflict, resolves the file and stages it. Reverting "ours" (HEAD of "main")
// conflicts once "main" has changed the line again on top of it.
void stopAndResolve(const TempRepo& repo, const QStringList& command) {
    makeConflictingBranches(repo);
    if (command.first() == "revert") repo.commitFile("shared.txt", "later\n", "later");
    ASSERT_NE(repo.runGit(command).exitCode, 0) << command.join(' ').toStdString();
    repo.writeFile("shared.txt", "resolved\n");
    repo.stage({"shared.txt"});
}

}  // namespace

TEST(RepositoryActorOperationControl, ContinuesEachOperationWithoutAnEditor) {
    struct Case { QStringList command; RepositoryOperationState state; QString subject; };
    const QList<Case> cases{
        {{"merge", "other"}, RepositoryOperationState::merging, "Merge branch 'other'"},
        {{"rebase", "other"}, RepositoryOperationState::rebasing, "ours"},
        {{"cherry-pick", "other"}, RepositoryOperationState::cherryPicking, "theirs"},
        {{"revert", "--no-edit", "HEAD~1"}, RepositoryOperationState::reverting, "Revert \"ours\""},
    };
    for (const Case& c : cases) {
        TempRepo repo;
        stopAndResolve(repo, c.command);
        const RepositoryActor actor = actorFor(repo);
        ASSERT_EQ(actor.detectOperationState(), c.state) << c.command.join(' ').toStdString();
        // An editor that fails: the continue must not start it.
        repo.git({"config", "core.editor", "false"});
        actor.continueOperation(c.state);
        EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal) << c.command.join(' ').toStdString();
        EXPECT_TRUE(repo.logSubjects().first().startsWith(c.subject)) << repo.logSubjects().first().toStdString();
    }
}

TEST(RepositoryActorOperationControl, AContinueOfAPickOrRevertResolvedToNothingEndsIt) {
    struct Case { QStringList command; RepositoryOperationState state; };
    for (const Case& c : {Case{{"cherry-pick", "other"}, RepositoryOperationState::cherryPicking},
                          Case{{"revert", "--no-edit", "HEAD~1"}, RepositoryOperationState::reverting}}) {
        TempRepo repo;
        makeConflictingBranches(repo);
        if (c.state == RepositoryOperationState::reverting) repo.commitFile("shared.txt", "later\n", "later");
        const QString head = repo.head();
        const QByteArray kept = repo.readFile("shared.txt");
        ASSERT_NE(repo.runGit(c.command).exitCode, 0) << c.command.join(' ').toStdString();
        repo.writeFile("shared.txt", kept);  // resolved to what the branch holds: nothing left to commit
        repo.stage({"shared.txt"});
        const RepositoryActor actor = actorFor(repo);

        actor.continueOperation(c.state);

        EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal) << c.command.join(' ').toStdString();
        EXPECT_EQ(repo.head(), head);
        EXPECT_EQ(repo.statusPorcelain(), "");
    }
}

TEST(RepositoryActorOperationControl, AbortRestoresTheBranchAndNormalDoesNothing) {
    for (const QStringList& command : {QStringList{"merge", "other"}, QStringList{"rebase", "other"},
                                       QStringList{"cherry-pick", "other"}}) {
        TempRepo repo;
        makeConflictingBranches(repo);
        const QString head = repo.head();
        ASSERT_NE(repo.runGit(command).exitCode, 0);
        const RepositoryActor actor = actorFor(repo);
        actor.abortOperation(actor.detectOperationState());
        EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal) << command.join(' ').toStdString();
        EXPECT_EQ(repo.head(), head);
        EXPECT_EQ(repo.readFile("shared.txt"), "ours\n");
    }
    TempRepo clean;
    clean.commitFile("a.txt", "a\n", "a");
    // `normal` runs no git: even an actor whose git cannot start does not fail.
    EXPECT_NO_THROW(actorWithoutGit(clean).continueOperation(RepositoryOperationState::normal));
    EXPECT_NO_THROW(actorWithoutGit(clean).abortOperation(RepositoryOperationState::normal));
}

TEST(RepositoryActorOperationControl, AContinueWithConflictsLeftThrowsGitsError) {
    TempRepo repo;
    makeConflictingBranches(repo);
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    const RepositoryActor actor = actorFor(repo);
    EXPECT_THROW(actor.continueOperation(RepositoryOperationState::merging), GitCLIError);
    EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::merging);
}

TEST(RepositoryActorOperationControl, AStoppedMailboxApplyIsContinuedAndAbortedWithAm) {
    for (const bool continues : {true, false}) {
        TempRepo repo;
        makeConflictingBranches(repo);
        const QString patch = repo.git({"format-patch", "-1", "--stdout", "other"});
        const QString head = repo.head();
        ASSERT_NE(repo.runGit({"am", "-3"}, patch.toUtf8() + '\n').exitCode, 0);
        const RepositoryActor actor = actorFor(repo);
        ASSERT_EQ(actor.detectOperationState(), RepositoryOperationState::rebasing);
        if (continues) {
            repo.writeFile("shared.txt", "resolved\n");
            repo.stage({"shared.txt"});
            actor.continueOperation(RepositoryOperationState::rebasing);
            EXPECT_EQ(repo.logSubjects().first(), "theirs");
        } else {
            actor.abortOperation(RepositoryOperationState::rebasing);
            EXPECT_EQ(repo.head(), head);
        }
        EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::normal);
    }
}
