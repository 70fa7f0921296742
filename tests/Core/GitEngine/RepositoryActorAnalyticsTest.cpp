/*
 * Builds a small history with fixed authors and dates and checks the figures
 * loadRepositoryAnalytics derives from it: contributors, activity by weekday, hour and week,
 * tracked files, languages and object storage. The same repository is measured with loose objects
 * and again after git gc. A second test covers a repository without commits and a folder that is
 * not a repository.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "ScopedLocalTimeZone.h"
#include "support/TempRepo.h"

#include <QDateTime>

namespace {

class RepositoryActorAnalyticsTest : public testing::Test {
protected:
    // Commits what is staged as `name` <`email`> at `date` (UTC).
    void commitAs(const char* name, const char* email, const char* date, const QString& message) {
        // Git reads these from the environment it inherits. They belong to the whole test process,
        // so they are removed after the commit, or a later one would carry the same author and
        // date.
        qputenv("GIT_AUTHOR_NAME", name);
        qputenv("GIT_AUTHOR_EMAIL", email);
        qputenv("GIT_AUTHOR_DATE", date);
        repo.commit(message);
        qunsetenv("GIT_AUTHOR_NAME");
        qunsetenv("GIT_AUTHOR_EMAIL");
        qunsetenv("GIT_AUTHOR_DATE");
    }

    // Members are constructed in this order and destroyed in reverse, so the zone is in place
    // before the others, and repo exists when actor takes its path.
    ScopedLocalTimeZone utcZone;
    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
};

TEST_F(RepositoryActorAnalyticsTest, AggregatesARealHistoryAndItsObjectDatabase) {
    repo.writeFile("a.txt", "1\n2\n3\n");
    repo.stage({"a.txt"});
    commitAs("ann b", "ANN@Example.com", "2024-03-03T10:00:00Z", "add a");  // Sunday
    repo.git({"mv", "a.txt", "b.txt"});
    repo.writeFile("b.txt", "1\n2\n3\n4\n");
    repo.stageAll();
    commitAs("Bob", "", "2024-03-04T09:15:00Z", "rename");  // Monday
    repo.writeFile("image.bin", QByteArray("\x00\x01\x02\x00", 4));
    repo.stage({"image.bin"});
    commitAs("Ann", "ann@example.com", "2024-03-09T23:30:00Z", "binary");  // Saturday night
    repo.writeFile("Dockerfile", "FROM scratch\n");
    repo.stage({"Dockerfile"});
    commitAs("BOB", "", "2024-03-10T00:30:00Z", "docker");  // Sunday, the next week

    const RepoAnalyticsSnapshot loose = actor.loadRepositoryAnalytics(1500);
    EXPECT_EQ(loose.totalCommits, 4);
    // Four author spellings make two people: "ann b" and "Ann" share an email that differs only in
    // case, while "Bob" and "BOB" have no email and match by name.
    EXPECT_EQ(loose.totalContributors, 2);
    ASSERT_EQ(loose.topContributors.size(), 2);
    // Each keeps the name of their newest commit; the rename adds its one new line.
    EXPECT_EQ(loose.topContributors[0],
              (ContributorStat{.name = "BOB", .email = "", .commitCount = 2, .additions = 2, .deletions = 0}));
    // The 3 additions are the lines of a.txt; git counts no lines for the binary file.
    EXPECT_EQ(loose.topContributors[1],
              (ContributorStat{.name = "Ann", .email = "ann@example.com", .commitCount = 2, .additions = 3, .deletions = 0}));
    EXPECT_EQ(loose.weekdayActivity, (QList<int>{2, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(loose.hourActivity[10] + loose.hourActivity[9] + loose.hourActivity[23] + loose.hourActivity[0], 4);
    ASSERT_EQ(loose.weeklyActivity.size(), 2);
    // A week starts on Sunday and its id is that midnight in seconds. The commits of 3, 4 and 9
    // March fall in the first week; the one at 00:30 on 10 March opens the next, 604800 seconds
    // later.
    const qint64 firstSunday = QDateTime::fromString("2024-03-03T00:00:00Z", Qt::ISODate).toSecsSinceEpoch();
    EXPECT_EQ(loose.weeklyActivity[0].id, QString::number(firstSunday));
    EXPECT_EQ(loose.weeklyActivity[0].commitCount, 3);
    EXPECT_EQ(loose.weeklyActivity[1].id, QString::number(firstSunday + 7 * 24 * 3600));
    EXPECT_EQ(loose.totalTrackedFiles, 3);
    EXPECT_EQ(loose.languageBreakdown.size(), 2);  // Docker, Other
    // Nothing is packed yet: the loose objects' size, and the packed count of 0.
    EXPECT_TRUE(loose.repoDiskSizeText.endsWith(u"KiB")) << loose.repoDiskSizeText.toStdString();
    EXPECT_EQ(loose.objectSummaryText, QStringLiteral("0 packed objects"));

    repo.git({"gc", "--quiet"});
    // The limit of 2 is below the four commits, so the total is capped too.
    const RepoAnalyticsSnapshot packed = actor.loadRepositoryAnalytics(2);
    EXPECT_EQ(packed.totalCommits, 2);
    EXPECT_NE(packed.repoDiskSizeText, QStringLiteral("0 bytes"));
    EXPECT_NE(packed.repoDiskSizeText, QStringLiteral("\u2014"));
    EXPECT_TRUE(packed.objectSummaryText.endsWith(u" packed objects"));
    EXPECT_NE(packed.objectSummaryText, QStringLiteral("0 packed objects"));
}

TEST_F(RepositoryActorAnalyticsTest, AnEmptyRepositoryGivesEmptyFiguresAndAFolderThatIsNoRepositoryToo) {
    const RepoAnalyticsSnapshot empty = actor.loadRepositoryAnalytics(1500);
    EXPECT_EQ(empty.totalCommits, 0);
    // The lists keep their 7 and 24 entries without commits, so indexing by weekday or hour stays
    // in range.
    EXPECT_EQ(empty.weekdayActivity, QList<int>(7, 0));
    EXPECT_EQ(empty.hourActivity, QList<int>(24, 0));
    EXPECT_EQ(empty.objectSummaryText, QStringLiteral("0 packed objects"));

    const TempRepo folder(TempRepo::Kind::empty);
    const RepositoryActor nowhere(folder.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    const RepoAnalyticsSnapshot none = nowhere.loadRepositoryAnalytics(1500);
    EXPECT_EQ(none.totalCommits, 0);
    EXPECT_EQ(none.repoDiskSizeText, QStringLiteral("\u2014"));
    EXPECT_EQ(none.objectSummaryText, QStringLiteral("0 tracked files"));
}

}  // namespace
