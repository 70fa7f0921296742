/*
 * Checks the parsers for two git outputs: parseReflog for git reflog and parseBlamePorcelain for
 * git blame in its porcelain forms. Handwritten records cover exact values and malformed input,
 * and TempRepo supplies real output to compare with git's own selectors, hashes and times. The two
 * parsers treat an unreadable time differently, the reflog one taking the current time and the
 * blame one the epoch. Blame parsing carries state from line to line, so several tests check what
 * a line takes over from an earlier header or from details already seen for its commit. A final
 * test runs both on random text and extreme numbers.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "Core/GitEngine/GitParsers+Reflog.h"
#include "support/TempRepo.h"

namespace {

// The argument lists the parsers document, as a repository would run them.
const QStringList reflogListing{"reflog", "-n", "50", "--no-show-signature", "--date=iso-strict",
                                "--format=%H%x1f%gd%x1f%gs"};

// Takes a variable number of fields so that a test can build a record that is too short.
QString reflogRecord(std::initializer_list<const char*> fields) {
    QStringList texts;
    for (const char* field : fields) texts << QString::fromUtf8(field);
    return texts.join(QChar(0x1f));
}

// Sets an environment variable for git runs of one test, and restores it afterwards.
class ScopedEnvironment {
public:
    // The initialisers read the old state before the body overwrites it. Presence is stored apart
    // from the value, because a variable that is set but empty must be restored as empty and not
    // removed.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_hadValue(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (m_hadValue)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after another object had changed
    // it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Holds the pointer without copying the text, so the name has to outlive the object; the
    // callers pass string literals.
    const char* m_name;
    bool m_hadValue;
    QByteArray m_previous;
};

const QString hashA = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
// Mixes upper and lower case to show that both are accepted as hexadecimal digits and that the
// hash is returned as written.
const QString hashB = "0123456789abcdefABCDEF0123456789abcdef01";

// Writes one complete group for a single line, with the same name and time for author and
// committer.
QString porcelainGroup(const QString& hash, int originalLine, int finalLine, const QString& author, qint64 time,
                       const QString& summary, const QString& content) {
    // The tab before the last marker is what tells content from the detail lines. Summary and
    // content are filled in by one call, so a percent marker inside the summary is not replaced by
    // the content.
    return QStringLiteral("%1 %2 %3 1\nauthor %4\nauthor-mail <x@y>\nauthor-time %5\nauthor-tz +0200\n"
                          "committer %4\ncommitter-time %5\nsummary %6\nfilename f.txt\n\t%7\n")
        .arg(hash)
        .arg(originalLine)
        .arg(finalLine)
        .arg(author)
        .arg(time)
        .arg(summary, content);
}

}  // namespace

// The subject is split at the first colon and blank, so "commit (amend): fix: typo" gives the
// action "commit (amend)" and the message "fix: typo". A subject without a colon becomes the
// message, with "git" as its action.
TEST(ReflogParser, ReadsSubjectSelectorAndDate) {
    const QString output = QStringList{
        reflogRecord({"1111111111111111111111111111111111111111", "HEAD@{2024-05-01T12:30:00+02:00}",
                "checkout: moving from main to topic"}),
        reflogRecord({"2222222222222222222222222222222222222222", "HEAD@{2024-04-30T09:00:00Z}",
                "commit (amend): fix: typo"}),
        reflogRecord({"3333333333333333333333333333333333333333", "HEAD@{2024-04-29T09:00:00Z}"}),
        reflogRecord({"4444444444444444444444444444444444444444", "HEAD@{2024-04-28T09:00:00Z}", "rebased"}),
    }.join('\n');
    const QList<ReflogEntry> entries = GitParsers::parseReflog(output);
    // Four lines give three entries, since the third has no subject field and is dropped.
    ASSERT_EQ(entries.size(), 3);

    EXPECT_EQ(entries[0].selector, "HEAD@{0}");
    EXPECT_EQ(entries[0].sha, "1111111111111111111111111111111111111111");
    EXPECT_EQ(entries[0].action, "checkout");
    EXPECT_EQ(entries[0].message, "moving from main to topic");
    // 12:30 at +02:00 is 10:30 in UTC.
    EXPECT_EQ(entries[0].date, QDateTime(QDate(2024, 5, 1), QTime(10, 30), Qt::UTC));

    EXPECT_EQ(entries[1].action, "commit (amend)");
    EXPECT_EQ(entries[1].message, "fix: typo");

    // The short line held position 2; the entries after it keep their own.
    EXPECT_EQ(entries[2].selector, "HEAD@{3}");
    EXPECT_EQ(entries[2].action, "git");
    EXPECT_EQ(entries[2].message, "rebased");
}

TEST(ReflogParser, AnUnreadableDateBecomesTheCurrentTime) {
    // Covers empty braces, a position instead of a date, no braces, no text, and a good date whose
    // closing brace is missing.
    for (const char* selector : {"HEAD@{}", "HEAD@{3}", "HEAD", "", "HEAD@{2024-05-01T12:30:00+02:00"}) {
        const QDateTime before = QDateTime::currentDateTimeUtc();
        // The two-character hash is accepted, so the reflog parser does not insist on full length.
        const QList<ReflogEntry> entries = GitParsers::parseReflog(reflogRecord({"1a", selector, "reset: moving to HEAD"}));
        ASSERT_EQ(entries.size(), 1) << selector;
        EXPECT_GE(entries[0].date, before) << selector;
        EXPECT_LE(entries[0].date, QDateTime::currentDateTimeUtc()) << selector;
        // The selector is built from the entry's position and not copied from the input, which is
        // why it is the same for these different texts.
        EXPECT_EQ(entries[0].selector, "HEAD@{0}") << selector;
    }
}

TEST(ReflogParser, ReadsEachEntrysOwnTimeFromARealRepository) {
    TempRepo repo;
    {
        // Commits made "long ago": their reflog entries carry that time, the later moves carry now.
        const ScopedEnvironment authorDate("GIT_AUTHOR_DATE", "2005-04-07T22:13:13+02:00");
        // Git stamps reflog entries with the committer time, so this is the variable that ages
        // them. Both objects are destroyed at the end of the block, before the later moves are
        // made.
        const ScopedEnvironment committerDate("GIT_COMMITTER_DATE", "2005-04-07T22:13:13+02:00");
        repo.commitFile("a.txt", "1\n", "first");
        repo.createBranch("topic");
        repo.checkout("topic");
        repo.commitFile("a.txt", "2\n", "second: with a colon");
    }
    const QString second = repo.head();
    // Git stores whole seconds, so an entry written in the same second could appear earlier than a
    // reading with milliseconds. Going back one second allows for that.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    repo.checkout("main");
    // Moves main to the second commit and adds the newest entry, which the list shows first.
    repo.git({"reset", "--quiet", "--hard", second});

    const QList<ReflogEntry> entries = GitParsers::parseReflog(repo.git(reflogListing));
    // From newest to oldest: the reset, the checkout of main, the second commit, the checkout of
    // topic and the initial commit. Creating the branch does not move HEAD and adds nothing.
    ASSERT_EQ(entries.size(), 5);
    // Without a date option git prints numbered selectors, which is the form the parser has to
    // rebuild from a listing that prints dates in their place.
    const QStringList gitSelectors = repo.git({"reflog", "-n", "50", "--format=%gd"}).split('\n');
    for (qsizetype index = 0; index < entries.size(); ++index)
        EXPECT_EQ(entries[index].selector, gitSelectors.value(index));

    EXPECT_EQ(entries[0].action, "reset");
    EXPECT_EQ(entries[0].message, "moving to " + second);
    EXPECT_EQ(entries[0].sha, second);
    EXPECT_EQ(entries[1].action, "checkout");
    EXPECT_EQ(entries[1].message, "moving from topic to main");
    EXPECT_EQ(entries[2].action, "commit");
    EXPECT_EQ(entries[2].message, "second: with a colon");
    EXPECT_EQ(entries[4].action, "commit (initial)");

    // 22:13:13 at +02:00 is 20:13:13 in UTC.
    const QDateTime longAgo(QDate(2005, 4, 7), QTime(20, 13, 13), Qt::UTC);
    EXPECT_EQ(entries[2].date, longAgo);
    EXPECT_EQ(entries[4].date, longAgo);
    for (const int moved : {0, 1}) {
        EXPECT_GE(entries[moved].date, before) << moved;
        EXPECT_LE(entries[moved].date, QDateTime::currentDateTimeUtc()) << moved;
    }
}

// The first commit returns after another one has come between, so its details have to be tied to
// its own hash again.
TEST(BlameParser, ReadsLinePorcelainGroups) {
    const QString output = porcelainGroup(hashA, 1, 1, "Ann", 1700000000, "first", "one") +
                           porcelainGroup(hashB, 4, 2, "Bob", 1700000100, "second", "two") +
                           porcelainGroup(hashA, 2, 3, "Ann", 1700000000, "first", "three");
    const QList<BlameLine> lines = GitParsers::parseBlamePorcelain(output);
    const QList<BlameLine> expected{
        {1, hashA, "Ann", QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), "first", "one"},
        {2, hashB, "Bob", QDateTime::fromSecsSinceEpoch(1700000100, Qt::UTC), "second", "two"},
        {3, hashA, "Ann", QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), "first", "three"},
    };
    EXPECT_EQ(lines, expected);
}

// A line that is no proper header is skipped, and the content after it is credited to the header
// before it.
TEST(BlameParser, HandlesMalformedHeadersAndValues) {
    struct Case {
        const char* what;
        QString output;
        QList<int> lineNumbers;
        QStringList hashes;
    };
    // In the first four cases the second header is rejected, so both lines report number 1 and the
    // first hash. When just the final number is unreadable, the header still counts and the number
    // goes on from the line before: after 2 comes 3. Content before the first header gets number 0
    // and an empty hash.
    const Case cases[] = {
        {"a 39-character hash is no header",
         hashA + " 1 1\n\tone\n" + hashA.left(39) + " 2 2\n\ttwo\n", {1, 1}, {hashA, hashA}},
        {"a 41-character hash is no header", hashA + " 1 1\n\tone\n" + hashA + "a 2 2\n\ttwo\n", {1, 1},
         {hashA, hashA}},
        {"a non-hexadecimal hash is no header",
         hashA + " 1 1\n\tone\n" + QString(hashB).replace(0, 1, "g") + " 2 2\n\ttwo\n", {1, 1}, {hashA, hashA}},
        {"a header needs three pieces", hashA + " 1 1\n\tone\n" + hashB + " 2\n\ttwo\n", {1, 1}, {hashA, hashA}},
        {"an unreadable final line number counts on", hashA + " 1 1\n\tone\n" + hashA + " 2 2\n\ttwo\n" + hashB +
                                                           " 3 x\n\tthree\n", {1, 2, 3}, {hashA, hashA, hashB}},
        {"content before any header", "\tloose\n" + hashB + " 1 1\n\tone\n", {0, 1}, {"", hashB}},
    };
    for (const Case& c : cases) {
        const QList<BlameLine> lines = GitParsers::parseBlamePorcelain(c.output);
        QList<int> lineNumbers;
        QStringList hashes;
        for (const BlameLine& line : lines) {
            lineNumbers << line.lineNumber;
            hashes << line.sha;
            // The id is the line number, so the two lines sharing a number in the rejected cases
            // share an id too.
            EXPECT_EQ(line.id(), line.lineNumber) << c.what;
        }
        EXPECT_EQ(lineNumbers, c.lineNumbers) << c.what;
        EXPECT_EQ(hashes, c.hashes) << c.what;
    }

    // The missing final line feed must not lose the line, and without details the author and date
    // take fixed defaults.
    const QList<BlameLine> loose = GitParsers::parseBlamePorcelain(u"\tloose");
    ASSERT_EQ(loose.size(), 1);
    EXPECT_EQ(loose[0].authorName, "Unknown");
    EXPECT_EQ(loose[0].date, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));

    // The time "soon" is not a number and becomes the epoch. The second group has no details of
    // its own and takes the author remembered for the same hash.
    const QList<BlameLine> badTime =
        GitParsers::parseBlamePorcelain(hashA + " 1 1 2\nauthor Ann\nauthor-time soon\n\tone\n" + hashA +
                                        " 2 2\n\ttwo");
    ASSERT_EQ(badTime.size(), 2);
    EXPECT_EQ(badTime[1].date, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(badTime[1].authorName, "Ann");
}

// The details are given once, in the first group, and the other four lines have to find them by
// hash.
TEST(BlameParser, KeepsContentWhole) {
    // A tab alone, a carriage return before the line feed, and line-breaking characters that are not line
    // feeds inside a line (a lone carriage return, U+2028, form feed), which git prints as they are.
    const QString output = hashA + " 1 1 5\nauthor Ann\nauthor-time 1700000000\nsummary s\n\t\n" + hashA +
                           " 2 2\n\tcrlf line\r\n" + hashA + " 3 3\n\told\rmac\n" + hashA +
                           " 4 4\n\tauthor Mallory\u2028summary x\n" + hashA + " 5 5\n\tpage\fbreak\n";
    const QList<BlameLine> lines = GitParsers::parseBlamePorcelain(output);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].content, "");
    // One carriage return directly before the line feed is treated as part of the line ending,
    // while the one inside the next line is content and stays.
    EXPECT_EQ(lines[1].content, "crlf line");
    EXPECT_EQ(lines[2].content, "old\rmac");
    // The text begins like an author detail but follows a tab, so it must stay content and leave
    // the author unchanged, as the loop below confirms.
    EXPECT_EQ(lines[3].content, "author Mallory\u2028summary x");
    EXPECT_EQ(lines[4].content, "page\fbreak");
    for (const BlameLine& line : lines) EXPECT_EQ(line.authorName, "Ann");
}

TEST(BlameParser, ReadsARealFileInBothPorcelainForms) {
    TempRepo repo;
    repo.commitFile("f.txt", "one\ntwo\nthree\n", "by Ann");
    const QString first = repo.head();
    // Changes the identity for later commits, so the two versions of the file have different
    // authors.
    repo.git({"config", "user.name", "Bob Builder"});
    repo.commitFile("f.txt", "one\nTWO\nthree\r\n", "by Bob");
    const QString second = repo.head();

    const QList<BlameLine> linePorcelain =
        GitParsers::parseBlamePorcelain(repo.git({"blame", "--line-porcelain", "HEAD", "--", "f.txt"}));
    ASSERT_EQ(linePorcelain.size(), 3);
    const QStringList hashes{first, second, second};
    const QStringList authors{"Kelvo Tester", "Bob Builder", "Bob Builder"};
    const QStringList contents{"one", "TWO", "three"};
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(linePorcelain[index].lineNumber, index + 1);
        EXPECT_EQ(linePorcelain[index].sha, hashes[index]);
        EXPECT_EQ(linePorcelain[index].authorName, authors[index]);
        EXPECT_EQ(linePorcelain[index].content, contents[index]);
    }
    EXPECT_EQ(linePorcelain[0].summary, "by Ann");
    EXPECT_EQ(linePorcelain[1].summary, "by Bob");
    // Asks git for the author time in seconds, the same value blame prints, so the test does not
    // depend on when it runs.
    const qint64 authorTime = repo.git({"log", "-1", "--format=%at", first}).toLongLong();
    EXPECT_EQ(linePorcelain[0].date, QDateTime::fromSecsSinceEpoch(authorTime, Qt::UTC));

    // Plain porcelain gives a commit's details only once; the parser remembers them.
    const QList<BlameLine> porcelain =
        GitParsers::parseBlamePorcelain(repo.git({"blame", "--porcelain", "HEAD", "--", "f.txt"}));
    // Compares whole lines, so the remembered details have to match those the longer form repeats
    // for each line.
    EXPECT_EQ(porcelain, linePorcelain);
}

// Results of the random rounds are not examined; the test passes them if both parsers return
// normally.
TEST(ReflogAndBlameParsers, SurviveGarbage) {
    QRandomGenerator random(11);
    const char16_t alphabet[] = u"\x1f\n\r\t @{}:-0123456789abcdefghmnorstu\u2028";
    const QString headerStart = hashA + " ";
    for (int round = 0; round < 500; ++round) {
        QString text;
        const int length = random.bounded(300);
        for (int index = 0; index < length; ++index) {
            // About one step in forty inserts a real hash or a time key, as random characters
            // would hardly ever form a header and the code behind it would not be reached.
            if (random.bounded(40) == 0) text += (random.bounded(2) ? headerStart : QString("\nauthor-time "));
            // The array size includes the terminating null, which is left out of the choice.
            text += QChar(alphabet[random.bounded(int(std::size(alphabet) - 1))]);
        }
        GitParsers::parseReflog(text);
        GitParsers::parseBlamePorcelain(text);
    }
    // The first time is beyond the 64-bit range, and the second fits but would overflow if turned
    // into milliseconds. The final line number 99999999999 is too large for a 32-bit integer. Both
    // lines still have to be returned.
    const QList<BlameLine> hugeTime =
        GitParsers::parseBlamePorcelain(hashA + " 1 1\nauthor-time 99999999999999999999\n\tx\n" + hashA +
                                        " 2 99999999999\nauthor-time -9223372036854775807\n\ty");
    EXPECT_EQ(hugeTime.size(), 2);
    EXPECT_TRUE(GitParsers::parseReflog({}).isEmpty());
    EXPECT_TRUE(GitParsers::parseBlamePorcelain({}).isEmpty());
}
