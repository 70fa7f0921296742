/*
 * Checks what RepositoryActor reads from a repository's past: reflog, history of one file, and
 * blame. Each test makes real commits in a temporary repository, then compares the parsed lists
 * with the ids, subjects and times it knows. Times are fixed through environment variables that
 * the git processes inherit.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

namespace {

// Makes git runs of one scope record `date` as the time of their commits and reflog entries.
class PinnedGitDate {
public:
    // The variables belong to the whole process. The destructor unsets them instead of putting
    // back earlier values, so two of these must not be nested.
    explicit PinnedGitDate(const QByteArray& date) {
        qputenv("GIT_AUTHOR_DATE", date);
        qputenv("GIT_COMMITTER_DATE", date);
    }
    ~PinnedGitDate() {
        qunsetenv("GIT_AUTHOR_DATE");
        qunsetenv("GIT_COMMITTER_DATE");
    }
    PinnedGitDate(const PinnedGitDate&) = delete;
    PinnedGitDate& operator=(const PinnedGitDate&) = delete;
};

class RepositoryActorInspectorsTest : public testing::Test {
protected:
    TempRepo repo;
    // Must stay below repo: members are initialised in the order they are declared, and this one
    // calls repo.path().
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
};

TEST_F(RepositoryActorInspectorsTest, ReadsTheReflogWithTheTimeOfEachMovement) {
    QString first;
    {
        const PinnedGitDate longAgo("2005-04-07T22:13:13+02:00");
        first = repo.commitFile("a.txt", "1\n", "first");
        repo.commitFile("a.txt", "2\n", "second: with a colon");
    }
    // Git stores whole seconds, so a reset at 10:00:00.700 is recorded as 10:00:00. Without the
    // one second of slack it could seem to precede this moment.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    repo.git({"reset", "--quiet", "--hard", first});

    const QList<ReflogEntry> entries = actor.loadReflog(50);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].selector, "HEAD@{0}");
    EXPECT_EQ(entries[0].action, "reset");
    EXPECT_EQ(entries[0].sha, first);
    EXPECT_GE(entries[0].date, before);
    EXPECT_LE(entries[0].date, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(entries[1].selector, "HEAD@{1}");
    EXPECT_EQ(entries[1].action, "commit");
    // Only the first colon of "commit: second: with a colon" separates action from message.
    EXPECT_EQ(entries[1].message, "second: with a colon");
    // 22:13:13 at +02:00 is 20:13:13 in UTC.
    EXPECT_EQ(entries[1].date, QDateTime(QDate(2005, 4, 7), QTime(20, 13, 13), Qt::UTC));
    EXPECT_EQ(entries[2].action, "commit (initial)");

    EXPECT_EQ(actor.loadReflog(2).size(), 2);
}

TEST_F(RepositoryActorInspectorsTest, FollowsAFileAcrossARename) {
    repo.commitFile("old name.txt", "1\n", "create");
    repo.commitFile("other.txt", "x\n", "unrelated");
    repo.commitFile("old name.txt", "1\n2\n", "grow");
    repo.git({"mv", "old name.txt", "new name.txt"});
    repo.commit("rename");
    repo.commitFile("new name.txt", "1\n2\n3\n", "grow again");

    const QList<Commit> history = actor.loadFileHistory("new name.txt", 50);
    QStringList subjects;
    for (const Commit& commit : history) {
        subjects << commit.subject;
        EXPECT_EQ(commit.signatureStatus, CommitSignatureStatus::none);
        EXPECT_EQ(commit.signer, "");
    }
    // Newest first. "grow" and "create" touched only the old name, so they show that the rename
    // was followed; "unrelated" must be absent.
    EXPECT_EQ(subjects, (QStringList{"grow again", "rename", "grow", "create"}));
    EXPECT_EQ(actor.loadFileHistory("new name.txt", 2).size(), 2);

    EXPECT_TRUE(actor.loadFileHistory("never committed.txt", 50).isEmpty());
}

TEST_F(RepositoryActorInspectorsTest, BlamesEveryLineAtTheGivenRevision) {
    const QString first = repo.commitFile("poem.txt", "roses\nviolets\n", "first verse");
    const QString second = repo.commitFile("poem.txt", "roses\nviolets are blue\nsugar\n", "second verse");

    const QList<BlameLine> lines = actor.loadBlame("poem.txt", "HEAD");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].lineNumber, 1);
    EXPECT_EQ(lines[0].sha, first);
    EXPECT_EQ(lines[0].content, "roses");
    EXPECT_EQ(lines[0].summary, "first verse");
    // The second commit changed this line's text, so it takes the line over from the first.
    EXPECT_EQ(lines[1].sha, second);
    EXPECT_EQ(lines[1].content, "violets are blue");
    EXPECT_EQ(lines[2].authorName, "Kelvo Tester");

    const QList<BlameLine> earlier = actor.loadBlame("poem.txt", first);
    ASSERT_EQ(earlier.size(), 2);
    EXPECT_EQ(earlier[1].content, "violets");

    // An unknown path or revision gives an empty list, not an exception.
    EXPECT_TRUE(actor.loadBlame("missing.txt", "HEAD").isEmpty());
    EXPECT_TRUE(actor.loadBlame("poem.txt", "no-such-ref").isEmpty());
}

}  // namespace
