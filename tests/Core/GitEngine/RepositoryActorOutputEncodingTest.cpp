/*
 * Builds one repository whose history, stash and reflog carry accented text, then reads it back
 * through the actor's snapshot, reflog, file history, blame and patch calls, comparing decoded
 * strings.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

namespace {

// A repository whose configuration asks git for Latin-1 output: every read must still come in UTF-8.
class RepositoryActorOutputEncodingTest : public testing::Test {
protected:
    RepositoryActorOutputEncodingTest() {
        // Changes only what git log prints, not how commits are stored: "é" would arrive as the
        // single byte E9, which is not valid UTF-8.
        repo.git({"config", "i18n.logOutputEncoding", "ISO-8859-1"});
        repo.commitFile("base.txt", "base\n", "base");
        repo.createBranch(branch);
        repo.checkout(branch);
        commitSHA = repo.commitFile("a.txt", "ligne\n", subject + QStringLiteral("\n\n") + body);
        // The stash below needs an uncommitted change to save; taking it also leaves the tree
        // clean for the checkout.
        repo.writeFile("a.txt", "changée\n");
        repo.stash(QStringLiteral("tâche"));
        repo.checkout("main");
        // A fast-forward adds no commit, so the accented commit becomes main's tip, and the
        // reflog's two newest entries are this merge and then the checkout before it.
        repo.git({"merge", "--quiet", "--ff-only", branch});
    }

    const QString branch = QStringLiteral("café");
    const QString subject = QStringLiteral("crème brûlée");
    const QString body = QStringLiteral("à point");
    QString commitSHA;
    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
};

TEST_F(RepositoryActorOutputEncodingTest, ReadsMessagesSubjectsAndNamesInUTF8) {
    const RepositorySnapshot snapshot = actor.loadFullSnapshot(10);
    ASSERT_EQ(snapshot.stashes.size(), 1);
    EXPECT_EQ(snapshot.stashes[0].message, QStringLiteral("tâche"));
    EXPECT_EQ(snapshot.stashes[0].branchName, branch);
    ASSERT_FALSE(snapshot.commits.isEmpty());
    EXPECT_EQ(snapshot.commits[0].subject, subject);

    const QList<ReflogEntry> reflog = actor.loadReflog(2);
    ASSERT_EQ(reflog.size(), 2);
    EXPECT_EQ(reflog[0].action, QStringLiteral("merge café"));
    EXPECT_EQ(reflog[1].message, QStringLiteral("moving from café to main"));

    const QList<Commit> history = actor.loadFileHistory("a.txt", 5);
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history[0].subject, subject);

    const QList<BlameLine> blame = actor.loadBlame("a.txt", branch);
    ASSERT_EQ(blame.size(), 1);
    EXPECT_EQ(blame[0].summary, subject);

    EXPECT_TRUE(QString::fromUtf8(actor.exportCommitPatch(commitSHA)).contains(body));
}

}  // namespace
