/*
 * Runs bisect sessions in temporary repositories and compares what the actor reports with git
 * itself. Reading and driving are tested apart: for reading, the session is made by real git
 * commands or by writing .git/BISECT_START by hand, while the last test starts and marks through
 * the actor and reads the log back. The start file decides whether a session exists, the log only
 * supplies its lines, and HEAD supplies the commit under test.
 */
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <gtest/gtest.h>

TEST(RepositoryActorBisect, ReadsARunningSessionFromGitsOwnFiles) {
    TempRepo repo;
    const QString good = repo.commitAllowEmpty("one");
    for (const char* subject : {"two", "three", "four", "five"}) repo.commitAllowEmpty(subject);
    repo.git({"bisect", "start", "HEAD", good});
    // With "five" bad and "one" good git tests "three" first; marking that good moves HEAD on to
    // "four", the commit the state must name.
    repo.git({"bisect", "good"});

    const RepositoryActor actor(repo.path(), systemGit());
    // The message is the caller's: it comes back unchanged as lastMessage and is not read from the
    // repository.
    const BisectState state = actor.detectBisectState("Bisecting: 0 revisions left");
    EXPECT_TRUE(state.isActive);
    EXPECT_EQ(state.currentSHA, repo.head());
    EXPECT_EQ(state.currentSubject, repo.git({"log", "-1", "--format=%s"}));
    EXPECT_EQ(state.lastMessage, "Bisecting: 0 revisions left");
    const QStringList expectedLines =
        QString::fromUtf8(repo.readFile(".git/BISECT_LOG")).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(state.logLines, expectedLines);
    EXPECT_EQ(state.logLines.size(), 5);  // the bad and good marks and the start command, then one good mark
}

TEST(RepositoryActorBisect, WithoutBisectStartThereIsNoSession) {
    TempRepo repo;
    repo.commitAllowEmpty("one");
    // A log without .git/BISECT_START is no session, and the message passed in is dropped with it.
    repo.writeFile(".git/BISECT_LOG", "git bisect start\n");  // left over
    EXPECT_EQ(RepositoryActor(repo.path(), systemGit()).detectBisectState("ignored"), BisectState::inactive());
}

TEST(RepositoryActorBisect, KeepsEveryLogLineThatHoldsMoreThanBlanksUnchanged) {
    struct Case { std::optional<QByteArray> log; QStringList lines; };
    // A missing log gives no lines but the session stays active. Lines of spaces and tabs go, yet
    // kept lines are not trimmed, and a lone carriage return counts as content, so "\r\n" endings
    // leave "\r" behind.
    for (const Case& c : {Case{std::nullopt, {}},
                          Case{QByteArray("\n  \n\t \n"), {}},
                          Case{QByteArray("git bisect start\n\n   \n  # bad: [abc] x  \n"),
                               {"git bisect start", "  # bad: [abc] x  "}},
                          Case{QByteArray("git bisect good\r\n\r\nlast"), {"git bisect good\r", "\r", "last"}}}) {
        TempRepo repo;
        repo.commitAllowEmpty("one");
        repo.writeFile(".git/BISECT_START", "main\n");
        if (c.log) repo.writeFile(".git/BISECT_LOG", *c.log);
        const BisectState state = RepositoryActor(repo.path(), systemGit()).detectBisectState({});
        EXPECT_TRUE(state.isActive);
        EXPECT_EQ(state.logLines, c.lines) << c.log.value_or("(no file)").toStdString();
    }
}

TEST(RepositoryActorBisect, AnUnreadableHeadLeavesTheCommitUnknown) {
    // HEAD names a branch without a commit here, so SHA and subject stay empty while the session
    // still counts as active.
    TempRepo repo;  // no commit yet
    repo.writeFile(".git/BISECT_START", "main\n");
    const BisectState state = RepositoryActor(repo.path(), systemGit()).detectBisectState({});
    EXPECT_TRUE(state.isActive);
    EXPECT_TRUE(state.currentSHA.isEmpty());
    EXPECT_TRUE(state.currentSubject.isEmpty());
}

TEST(RepositoryActorBisect, ASubjectHoldingTheFieldSeparatorEndsThere) {
    TempRepo repo;
    // 0x1F separates the fields the actor reads, so a subject that contains it is cut there, while
    // the SHA must stay intact.
    repo.commitAllowEmpty(QString("before") + QChar(0x1F) + "after");
    repo.writeFile(".git/BISECT_START", "main\n");
    const BisectState state = RepositoryActor(repo.path(), systemGit()).detectBisectState({});
    EXPECT_EQ(state.currentSHA, repo.head());
    EXPECT_EQ(state.currentSubject, "before");
}

TEST(RepositoryActorBisect, StartsFromResolvedRefsAndMarksTheTestedCommit) {
    TempRepo repo;
    const QString good = repo.commitAllowEmpty("one");
    for (const char* subject : {"two", "three", "four", "five"}) repo.commitAllowEmpty(subject);
    repo.git({"tag", "v-good", good});
    const RepositoryActor actor(repo.path(), systemGit());

    // Both refs must resolve before git is asked to start: a bad one throws and leaves no
    // half-begun session behind.
    EXPECT_THROW(actor.bisectStart("HEAD", "no-such-ref"), GitCLIError);
    EXPECT_FALSE(repo.fileExists(".git/BISECT_START"));
    const QString output = actor.bisectStart("HEAD", "v-good").value;
    EXPECT_TRUE(output.startsWith("Bisecting:")) << output.toStdString();
    EXPECT_TRUE(QString::fromUtf8(repo.readFile(".git/BISECT_LOG")).contains("# good: [" + good + "]"));

    // A mark names the commit that was tested, even once HEAD has moved on.
    const QString tested = repo.head();
    // HEAD now stands on "one". A mark that followed HEAD would record that commit as bad, which
    // the last check rules out.
    repo.git({"checkout", "--quiet", good});
    actor.bisectMark(false, tested);
    const QString log = QString::fromUtf8(repo.readFile(".git/BISECT_LOG"));
    EXPECT_TRUE(log.contains("# bad: [" + tested + "]")) << log.toStdString();
    EXPECT_FALSE(log.contains("# bad: [" + good + "]")) << log.toStdString();
}
