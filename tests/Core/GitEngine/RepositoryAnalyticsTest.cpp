/*
 * Checks how three texts printed by git (a log with line counts, a list of tracked files and a
 * count of objects) become one snapshot of statistics. `aggregate` takes them in that order, and a
 * test leaves empty those it does not need; `header` and `fromLog` build and feed the log. Days,
 * hours and weeks follow the local time zone, so the tests of those buckets hold a
 * ScopedLocalTimeZone while they aggregate.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryAnalytics.h"
#include "ScopedLocalTimeZone.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// The Z in the text fixes the instant in UTC, whatever the local zone is at that moment.
qint64 utc(const char* isoTime) {
    return QDateTime::fromString(QString::fromLatin1(isoTime), Qt::ISODate).toSecsSinceEpoch();
}

// Takes the time as text so that a test can also give one that is not a number.
QString header(const QString& name, const QString& email, const QString& time) {
    return QStringLiteral("COMMIT\x1f") + name + u'\x1f' + email + u'\x1f' + time + u'\n';
}

QString header(const QString& name, const QString& email, qint64 time) {
    return header(name, email, QString::number(time));
}

RepoAnalyticsSnapshot fromLog(const QString& log) { return RepositoryAnalytics::aggregate(log, {}, {}); }

class RepositoryAnalyticsTest : public testing::Test {
protected:
    ScopedLocalTimeZone utcZone;
};

TEST_F(RepositoryAnalyticsTest, MergesContributorsByLowerCasedEmailElseNameKeepingTheNewestName) {
    const qint64 time = utc("2024-03-04T10:00:00Z");
    // All four commits share one time, so the name met first in the log is kept: Ann, not ann b.
    // The dashes of the binary file add nothing, so Ann has 3 + 2 = 5 additions and 1 deletion.
    // Bob and BOB have no email and merge by name.
    const QString log = header("Ann", "ANN@Example.com", time) + "3\t1\tsrc/a.swift\n-\t-\timg.png\n\n" +
                        header("ann b", "ann@example.COM", time) + "2\t0\t{old => new}/b.txt\n" +
                        header("Bob", "", time) + "1\t1\tc\n" + header("BOB", "", time) + "4\t0\tc\n";
    const RepoAnalyticsSnapshot snapshot = fromLog(log);

    EXPECT_EQ(snapshot.totalCommits, 4);
    EXPECT_EQ(snapshot.totalContributors, 2);
    ASSERT_EQ(snapshot.topContributors.size(), 2);
    EXPECT_EQ(snapshot.topContributors[0],
              (ContributorStat{.name = "Ann", .email = "ann@example.com", .commitCount = 2, .additions = 5, .deletions = 1}));
    EXPECT_EQ(snapshot.topContributors[1],
              (ContributorStat{.name = "Bob", .email = "", .commitCount = 2, .additions = 5, .deletions = 1}));
}

TEST_F(RepositoryAnalyticsTest, SkipsMalformedLinesWithoutLosingTheCommitsAroundThem) {
    const qint64 time = utc("2024-03-04T10:00:00Z");
    // Additions for Ann are 1 + 10 + 2 = 13 and deletions 2 + 0 - 1 = 1: signed numbers are read,
    // while a line with a bad or empty count is dropped whole. The short header starts no commit,
    // so the line after it still belongs to Ann. A header with an unreadable time still counts as
    // a commit, which gives her three.
    const QString log = QStringLiteral("5\t5\tbefore-any-header\n") + header("Ann", "a@x", time) + "1\t2\tf\n" +
                        "COMMIT\x1fshort\x1fheader\n" + "10\t0\tcounts-for-ann\n" + "x\t1\tnot-a-number\n" +
                        "+2\t-1\tsigned\n" + "\t3\tempty-count\n" + "no tab at all\n" +
                        header("Ann", "a@x", "not-a-time") + header("Ann", "a@x", "") +
                        "COMMIT\x1f\x1f\x1f" + QString::number(time) + "\r\n";
    const RepoAnalyticsSnapshot snapshot = fromLog(log);

    EXPECT_EQ(snapshot.totalCommits, 4);
    ASSERT_EQ(snapshot.topContributors.size(), 2);
    EXPECT_EQ(snapshot.topContributors[0].commitCount, 3);
    EXPECT_EQ(snapshot.topContributors[0].additions, 13);
    EXPECT_EQ(snapshot.topContributors[0].deletions, 1);
    // The nameless, mailless author is one contributor of their own; only timed commits fill buckets.
    EXPECT_EQ(snapshot.topContributors[1].commitCount, 1);
    // Index 0 is Sunday, and 4 March 2024 is a Monday. The two are Ann's first commit and the
    // nameless one, whose time is read despite the carriage return after it.
    EXPECT_EQ(snapshot.weekdayActivity, (QList<int>{0, 2, 0, 0, 0, 0, 0}));
}

TEST_F(RepositoryAnalyticsTest, BucketsByLocalWeekdayHourAndSundayFirstWeek) {
    const qint64 saturdayNight = utc("2024-03-09T23:30:00Z");
    const qint64 sundayMorning = utc("2024-03-10T00:30:00Z");
    const qint64 wednesday = utc("2024-03-13T17:05:00Z");
    const RepoAnalyticsSnapshot snapshot =
        fromLog(header("A", "a", wednesday) + header("A", "a", sundayMorning) + header("A", "a", saturdayNight));

    EXPECT_EQ(snapshot.weekdayActivity, (QList<int>{1, 0, 0, 1, 0, 0, 1}));
    QList<int> hours(24, 0);
    hours[23] = 1;
    hours[0] = 1;
    hours[17] = 1;
    EXPECT_EQ(snapshot.hourActivity, hours);
    ASSERT_EQ(snapshot.weeklyActivity.size(), 2);
    // Weeks start on Sunday at local midnight and come oldest first: 3 March holds the Saturday
    // commit, 10 March the Sunday and Wednesday ones.
    const qint64 firstWeek = utc("2024-03-03T00:00:00Z");
    const qint64 secondWeek = utc("2024-03-10T00:00:00Z");
    EXPECT_EQ(snapshot.weeklyActivity[0],
              (WeeklyActivityPoint{.id = QString::number(firstWeek),
                                   .weekStart = QDateTime::fromSecsSinceEpoch(firstWeek, QTimeZone::utc()),
                                   .commitCount = 1}));
    EXPECT_EQ(snapshot.weeklyActivity[1].id, QString::number(secondWeek));
    EXPECT_EQ(snapshot.weeklyActivity[1].commitCount, 2);
}

TEST(RepositoryAnalyticsTimeZones, ReadsHoursAcrossAChangeOfOffset) {
    const ScopedLocalTimeZone berlin("Europe/Berlin");
    // Summer time begins on 31 March 2024 at 02:00, a day of 23 hours; the day before has 24.
    const RepoAnalyticsSnapshot snapshot =
        fromLog(header("A", "a", utc("2024-03-31T01:30:00Z")) + header("A", "a", utc("2024-03-31T00:30:00Z")) +
                header("A", "a", utc("2024-03-30T22:59:00Z")) + header("A", "a", utc("2024-03-30T12:00:00Z")));
    QList<int> hours(24, 0);
    hours[3] = 1;   // 03:30 summer time
    hours[1] = 1;   // 01:30 winter time
    hours[23] = 1;  // 23:59 on Saturday
    hours[13] = 1;
    EXPECT_EQ(snapshot.hourActivity, hours);
    EXPECT_EQ(snapshot.weekdayActivity, (QList<int>{2, 0, 0, 0, 0, 0, 2}));
    ASSERT_EQ(snapshot.weeklyActivity.size(), 2);
    // At midnight the winter offset of one hour still held, so the week starts at 23:00 UTC on
    // Saturday; the summer offset in force at 03:30 would give 22:00.
    EXPECT_EQ(snapshot.weeklyActivity[1].id, QString::number(utc("2024-03-30T23:00:00Z")));  // Sunday 00:00 local
}

TEST_F(RepositoryAnalyticsTest, KeepsTheTwentySixMostRecentActiveWeeks) {
    const qint64 week = 7 * 24 * 3600;
    const qint64 start = utc("2023-01-04T12:00:00Z");  // a Wednesday
    QString log;
    for (int index = 39; index >= 0; --index) log += header("A", "a", start + index * week);
    const RepoAnalyticsSnapshot snapshot = fromLog(log);

    ASSERT_EQ(snapshot.weeklyActivity.size(), 26);
    // 1 January 2023 is the Sunday before `start`. Of weeks 0 to 39 the last 26 are kept, so 14 is
    // the first and 14 + 25 = 39 the last.
    const qint64 firstKeptSunday = utc("2023-01-01T00:00:00Z") + 14 * week;
    EXPECT_EQ(snapshot.weeklyActivity.first().id, QString::number(firstKeptSunday));
    EXPECT_EQ(snapshot.weeklyActivity.last().id, QString::number(firstKeptSunday + 25 * week));
    // The cut applies to the weekly list only; older commits still count in the total.
    EXPECT_EQ(snapshot.totalCommits, 40);
}

TEST_F(RepositoryAnalyticsTest, AnEmptyLogGivesZerosOfEveryShape) {
    const RepoAnalyticsSnapshot snapshot = RepositoryAnalytics::aggregate({}, {}, {});
    EXPECT_EQ(snapshot.totalCommits, 0);
    EXPECT_TRUE(snapshot.weeklyActivity.isEmpty());
    EXPECT_TRUE(snapshot.topContributors.isEmpty());
    EXPECT_TRUE(snapshot.languageBreakdown.isEmpty());
    EXPECT_EQ(snapshot.weekdayActivity, QList<int>(7, 0));
    EXPECT_EQ(snapshot.hourActivity, QList<int>(24, 0));
    EXPECT_EQ(snapshot.repoDiskSizeText, QStringLiteral("\u2014"));
    EXPECT_EQ(snapshot.objectSummaryText, QStringLiteral("0 tracked files"));
}

TEST(RepositoryAnalyticsLanguages, ClassifiesPathsByFileName) {
    struct Case {
        const char* path;
        const char* language;
    };
    // Only the file name counts, and of it only the last extension, with case ignored:
    // dir.swift/file has none. Git's quoted form of a path ends in a quotation mark, so its
    // extension is not plain swift.
    for (const Case& c : {Case{"Dockerfile.dev", "Docker"}, Case{"docker/Dockerfile", "Docker"},
                          Case{"Makefile", "Other"}, Case{".gitignore", "Other"}, Case{"archive.tar.gz", "Other"},
                          Case{"App/View.SWIFT", "Swift"}, Case{"Foo.kt", "Java/Kotlin"}, Case{"a.tsx", "TypeScript"},
                          Case{"x.mjs", "JavaScript"}, Case{"c.svelte", "HTML"}, Case{"s.less", "CSS"},
                          Case{"Cargo.toml", "YAML/TOML"}, Case{"lib.mm", "C/C++"}, Case{"icon.ICO", "Assets"},
                          Case{"\"caf\\303\\251.swift\"", "Other"}, Case{"dir.swift/file", "Other"}}) {
        EXPECT_EQ(RepositoryAnalytics::classifyLanguageName(QString::fromUtf8(c.path)), QString::fromUtf8(c.language))
            << c.path;
    }
}

TEST(RepositoryAnalyticsLanguages, ColoursEachLanguageAndSlateForTheRest) {
    struct Case {
        const char* language;
        const char* color;
    };
    // The lookup is by exact name, so lower-case swift gets the default colour, as do Java/Kotlin
    // and Ruby.
    for (const Case& c : {Case{"Swift", "#F05138"}, Case{"Docker", "#2496ED"}, Case{"Assets", "#EC4899"},
                          Case{"Shell", "#10B981"}, Case{"Java/Kotlin", "#64748B"}, Case{"Ruby", "#64748B"},
                          Case{"Other", "#64748B"}, Case{"swift", "#64748B"}}) {
        EXPECT_EQ(RepositoryAnalytics::colorHex(QString::fromUtf8(c.language)), QString::fromUtf8(c.color))
            << c.language;
    }
}

TEST(RepositoryAnalyticsLanguages, KeepsTheTenLargestLanguagesMostFilesFirst) {
    // Fourteen names, then a blank line that is not counted. The limit of ten applies to the
    // breakdown, not to the total.
    const QString files = "a.swift\nb.swift\nc.swift\nd.py\ne.py\nf.go\ng.rs\nh.md\ni.sql\nj.sh\nk.rb\nl.php\n"
                          "m.json\nn.css\n\n";
    const RepoAnalyticsSnapshot snapshot = RepositoryAnalytics::aggregate({}, files, {});
    EXPECT_EQ(snapshot.totalTrackedFiles, 14);
    ASSERT_EQ(snapshot.languageBreakdown.size(), 10);
    EXPECT_EQ(snapshot.languageBreakdown[0], (LanguageStat{.language = "Swift", .fileCount = 3, .colorHex = "#F05138"}));
    EXPECT_EQ(snapshot.languageBreakdown[1].language, QStringLiteral("Python"));
    EXPECT_EQ(snapshot.languageBreakdown[1].fileCount, 2);
}

TEST(RepositoryAnalyticsObjects, ReadsPackAndLooseSizesWithPlaceholders) {
    struct Case {
        const char* objects;
        const char* files;
        const char* diskSize;
        const char* summary;
    };
    // A packed size of 0 bytes gives way to the loose size, so the first row shows 48.00 KiB; with
    // no sizes at all a dash stands in. The summary falls back to the file count when in-pack is
    // absent, not when it is 0. In the last row the later of two size-pack lines wins.
    for (const Case& c : {
             Case{"count: 3\nsize: 48.00 KiB\nin-pack: 0\nsize-pack: 0 bytes\nsize-garbage: 9 KiB\n", "", "48.00 KiB",
                  "0 packed objects"},
             Case{"size: 0 bytes\nin-pack: 12\nsize-pack: 1.50 MiB\n", "", "1.50 MiB", "12 packed objects"},
             Case{"size: 0 bytes\nsize-pack: 0 bytes\n", "a\nb\n", "0 bytes", "2 tracked files"},
             Case{"", "a\n", "\u2014", "1 tracked files"},
             Case{"size-pack:\t 2.00 KiB \r\nsize-pack: 3.00 KiB\n", "", "3.00 KiB", "0 tracked files"},
         }) {
        const RepoAnalyticsSnapshot snapshot =
            RepositoryAnalytics::aggregate({}, QString::fromUtf8(c.files), QString::fromUtf8(c.objects));
        EXPECT_EQ(snapshot.repoDiskSizeText, QString::fromUtf8(c.diskSize)) << c.objects;
        EXPECT_EQ(snapshot.objectSummaryText, QString::fromUtf8(c.summary)) << c.objects;
    }
}

}  // namespace
