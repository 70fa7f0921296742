#include <gtest/gtest.h>

#include "Core/GitEngine/GitActivityLog.h"

#include <QSignalSpy>

#include <algorithm>

namespace {

GitCommandLogEntry entryWithCommand(const QString& command, qint32 exitCode = 0) {
    auto entry = GitCommandLogEntry::forRun({}, std::nullopt, exitCode, 5, {}, {});
    entry.command = command;
    return entry;
}

class GitActivityLogTest : public testing::Test {
protected:
    void SetUp() override { GitActivityLog::shared().clear(); }
    void TearDown() override { GitActivityLog::shared().clear(); }
};

} // namespace

TEST_F(GitActivityLogTest, KeepsTheNewest200EntriesFirst) {
    GitActivityLog& log = GitActivityLog::shared();
    QSignalSpy changes(&log, &GitActivityLog::entriesChanged);

    log.record(entryWithCommand("git 0"));
    ASSERT_EQ(log.entries().size(), 1);
    for (int index = 1; index <= 200; ++index) log.record(entryWithCommand("git " + QString::number(index)));

    ASSERT_EQ(log.entries().size(), 200);
    EXPECT_EQ(log.entries().first().command, "git 200");
    EXPECT_EQ(log.entries().last().command, "git 1");  // the first-ever entry is gone
    EXPECT_EQ(changes.count(), 201);

    log.clear();
    EXPECT_TRUE(log.entries().isEmpty());
    log.clear();
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST(GitCommandLogEntry, SucceedsOnlyWithStatusZeroAndComparesEveryField) {
    EXPECT_TRUE(entryWithCommand("git status", 0).succeeded());
    EXPECT_FALSE(entryWithCommand("git status", 1).succeeded());

    const auto entry = entryWithCommand("git status");
    auto sameButId = entry;
    sameButId.id = QUuid::createUuid();
    EXPECT_EQ(entry, entry);
    EXPECT_NE(entry, sameButId);
    EXPECT_EQ(qHash(entry), qHash(GitCommandLogEntry(entry)));
}

TEST(GitCommandLogEntry, ShowsAtMostSixArguments) {
    struct Case { QStringList arguments; const char16_t* command; };
    for (const Case& c : {
             Case{{}, u"git "},
             Case{{"status"}, u"git status"},
             Case{{"1", "2", "3", "4", "5", "6"}, u"git 1 2 3 4 5 6"},
             Case{{"1", "2", "3", "4", "5", "6", "7"}, u"git 1 2 3 4 5 6 \u2026"},
             Case{{"clone", "--", "https://me:token@host/r.git", "dir"}, u"git clone -- https://***@host/r.git dir"},
         }) {
        EXPECT_EQ(GitCommandLogEntry::forRun(c.arguments, std::nullopt, 0, 5, {}, {}).command,
                  QString::fromUtf16(c.command));
    }
}

TEST(GitCommandLogEntry, NamesTheRepositoryAndKeepsADurationOfAtLeastOneMillisecond) {
    EXPECT_EQ(GitCommandLogEntry::forRun({}, std::nullopt, 0, 5, {}, {}).repositoryName, "global");
    EXPECT_EQ(GitCommandLogEntry::forRun({}, QString("/home/me/code/kelvo"), 0, 5, {}, {}).repositoryName, "kelvo");
    EXPECT_EQ(GitCommandLogEntry::forRun({}, QString("/home/me/code/kelvo/"), 0, 5, {}, {}).repositoryName, "kelvo");
    for (const qint64 measured : {0, 1})
        EXPECT_EQ(GitCommandLogEntry::forRun({}, std::nullopt, 0, measured, {}, {}).durationMs, 1);
    EXPECT_EQ(GitCommandLogEntry::forRun({}, std::nullopt, 0, 37, {}, {}).durationMs, 37);
}

TEST(GitCommandLogEntry, TrimsCutsAndMasksBothOutputs) {
    const auto snippetOf = [](const QString& output) {
        const auto entry = GitCommandLogEntry::forRun({}, std::nullopt, 0, 5, output, output);
        EXPECT_EQ(entry.stdoutSnippet, entry.stderrSnippet);
        return entry.stdoutSnippet;
    };
    EXPECT_EQ(snippetOf("\n\n  \n\t\n"), "");
    EXPECT_EQ(snippetOf("\n  Already up to date.\n"), "Already up to date.");
    EXPECT_EQ(snippetOf(QString(600, u'x')), QString(600, u'x'));
    EXPECT_EQ(snippetOf(QString(601, u'x')), QString(600, u'x'));

    // Characters as people count them: an "e" with a combining accent is one.
    QString accented;
    for (int index = 0; index < 700; ++index) accented += u"e\u0301";
    EXPECT_EQ(snippetOf(accented), accented.first(1200));

    EXPECT_EQ(snippetOf("remote: https://me:token@host/r.git\n"), "remote: https://***@host/r.git");
    // A URL that the cut at 600 characters falls into is masked before the cut.
    const QString straddling = QString(590, u'x') + " https://me:a-long-secret-token@host/r.git";
    EXPECT_FALSE(snippetOf(straddling).contains("secret"));
    EXPECT_EQ(snippetOf(straddling), (QString(590, u'x') + " https://*"));
    // Masking may shorten the head so much that more of a long output is needed.
    const QString longUserInfo = "https://" + QString(2000, u'u') + "@host/ " + QString(5000, u'y');
    EXPECT_EQ(snippetOf(longUserInfo), ("https://***@host/ " + QString(5000, u'y')).first(600));
}

TEST(GitCommandLogEntry, LeavesOutOnlySuccessfulDiffs) {
    struct Case { QStringList arguments; qint32 exitCode; bool logged; };
    for (const Case& c : {Case{{"diff", "--", "a.txt"}, 0, false},
                          Case{{"diff", "--quiet"}, 1, true},
                          Case{{"diff"}, 128, true},
                          Case{{"--no-pager", "diff"}, 0, true},
                          Case{{"log", "diff"}, 0, true},
                          Case{{"difftool"}, 0, true},
                          Case{{}, 0, true}}) {
        EXPECT_EQ(isLoggedGitRun(c.arguments, c.exitCode), c.logged) << c.arguments.join(' ').toStdString();
    }
}

// Git's exit is shown as it was: a status the caller accepts, silent or not, is no success.
TEST(GitCommandLogEntry, SucceedsExactlyWhenGitExitedWithZero) {
    struct Case { QStringList arguments; qint32 exitCode; QString standardError; bool succeeded; };
    for (const Case& c : {Case{{"diff", "--quiet"}, 1, {}, false},
                          Case{{"diff", "--cached", "--exit-code", "--", "a.txt"}, 1, {}, false},
                          Case{{"config", "kelvo.unset"}, 1, {}, false},
                          Case{{"config", "--unset-all", "kelvo.unset"}, 5, {}, false},
                          Case{{"show-ref", "--verify", "--quiet", "refs/heads/nope"}, 1, {}, false},
                          Case{{"merge-base", "--is-ancestor", "a", "b"}, 1, {}, false},
                          Case{{"diff", "--quiet"}, 128, "fatal: bad revision", false},
                          Case{{"diff", "--quiet"}, 0, {}, true},
                          Case{{"fetch"}, 0, "From origin", true}}) {
        const auto entry = GitCommandLogEntry::forRun(c.arguments, std::nullopt, c.exitCode, 5, {}, c.standardError);
        EXPECT_EQ(entry.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(entry.succeeded(), c.succeeded) << c.arguments.join(' ').toStdString();
    }
}

// Format strings separate fields and records with control characters, and some outputs are NUL-separated:
// an output shows them as what they mean (a tab between fields, a line break after a record), a command
// as escapes; neither ever holds a control a font would draw as a box or as nothing.
TEST(GitCommandLogEntry, ShowsSeparatorsAsWhatTheyMeanAndOtherControlsAsEscapes) {
    const auto entry = GitCommandLogEntry::forRun(
        {"log", QString("--format=%H\x1f%s\x1e"), "-m", "one\ntwo\tthree"}, std::nullopt, 0, 5,
        QString("abc\x1f" "def\x1e\nline\ttwo") + QChar(0) + "end\x7f\x1e" + QChar(0) + "last\x1e",
        QStringLiteral("Receiving 1%\rReceiving 100%\r\ndone\x1b[0m"));
    EXPECT_EQ(entry.command, "git log --format=%H\\x1f%s\\x1e -m one\\ntwo\\tthree");
    EXPECT_EQ(entry.stdoutSnippet, "abc\tdef\nline\ttwo\nend\\x7f\n\nlast");
    EXPECT_EQ(entry.stderrSnippet, "Receiving 1%\nReceiving 100%\ndone\\x1b[0m");

    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; };
    for (char16_t control = 0; control <= 0x7f; control = control == 0x1f ? 0x7f : control + 1) {
        const QString text = QStringLiteral("a") + QChar(control) + QStringLiteral("b");
        const auto run = GitCommandLogEntry::forRun({"show", text}, std::nullopt, 0, 5, text, text);
        EXPECT_TRUE(std::none_of(run.command.begin(), run.command.end(), isControl)) << int(control);
        for (const QString& output : {run.stdoutSnippet, run.stderrSnippet}) {
            EXPECT_TRUE(std::none_of(output.begin(), output.end(),
                                     [&](QChar c) { return isControl(c) && c != u'\n' && c != u'\t'; }))
                << int(control);
            EXPECT_TRUE(output.startsWith(u'a') && output.endsWith(u'b')) << int(control);
        }
    }
}
