/*
 * Checks how the text printed by git log becomes commits, and how a decoration string becomes ref
 * badges. Most tests build records by hand with logRecord and fullFields, pass them to
 * parseCommitLog and compare the fields of the resulting commits; one test calls parseDecorations
 * directly. A further test builds a repository through TempRepo, runs git with the arguments from
 * commitLogArguments and checks the parsed history against git rev-list. The last test feeds
 * truncated and random text, where the parser has to return well-formed commits or none. Field
 * positions tie the helpers together: the order in fullFields has to match the placeholders in
 * commitLogArguments.
 */
#include "Core/GitEngine/GitParsers+Lanes.h"
#include "Core/GitEngine/GitParsers+Log.h"

#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

namespace {

using BadgeKind = CommitRefBadge::Kind;

// Forty characters is the length of a SHA-1 name in hexadecimal, and the repeated letter makes it
// easy to see which commit a failed comparison refers to.
const QString hashA = QString(40, u'a');
const QString hashB = QString(40, u'b');
const QString hashC = QString(40, u'c');
const QString hashD = QString(40, u'd');

// One record as git prints it with the commit-log format: fields joined by U+001F, then U+001E and a line feed.
QString logRecord(const QStringList& fields) { return fields.join(QChar(0x1F)) + QChar(0x1E) + u'\n'; }

// Tests overwrite single fields by index, 4 for the date and 8 for the signature letter, so a new
// field must not be inserted before these. Body and signer end in a line feed on purpose, because
// the expected values have none and the parser has to trim it.
QStringList fullFields(const QString& sha, const QString& parents, const QString& decorations = {}) {
    return {sha, parents, "Ada Lovelace", "ada@example.org", "2024-05-01T10:00:00+02:00", decorations,
            "Subject", "Body\n", "G", "Ada Lovelace\n"};
}

// The arguments every caller of the parser passes, with the full ten-field format.
QStringList commitLogArguments() {
    // The order here defines the field indexes: %aI is 4, %D is 5, %G? is 8 and %GS is 9. Moving a
    // placeholder shifts the meaning of the fields without any error from git.
    const QStringList placeholders = {"%H", "%P", "%an", "%ae", "%aI", "%D", "%s", "%b", "%G?", "%GS"};
    // Full decoration is needed because badges are classified by prefixes such as refs/heads/,
    // which the short form leaves out. The exclude option has to stand before --all, since git
    // applies it to the next such option after it.
    return {"log", "--no-color", "--no-show-signature", "--decorate=full", "--encoding=UTF-8",
            "--exclude=refs/stash", "--all", "--topo-order", "-n", "1000",
            "--format=" + placeholders.join(QChar(0x1F)) + QChar(0x1E)};
}

// Leaves out the badge id, which is fresh on each parse, so that badges can be compared with
// literal values.
QList<std::pair<QString, BadgeKind>> namesAndKinds(const QList<CommitRefBadge>& badges) {
    QList<std::pair<QString, BadgeKind>> result;
    for (const CommitRefBadge& badge : badges) result.append({badge.name, badge.kind});
    return result;
}

} // namespace

// Uses different padding in subject, body and signer to show that they are trimmed differently:
// the subject keeps its leading blanks, while the body and the signer lose surrounding white
// space.
TEST(CommitLogParser, ReadsEveryFieldOfAFullRecord) {
    const auto commits = GitParsers::parseCommitLog(
        logRecord({hashA, hashB + " " + hashC, "Ada Lovelace", "ada@example.org", "2024-05-01T10:00:00+02:00",
                "HEAD -> refs/heads/main", "  Subject with leading blanks", "\n  Body line one\n\nline two\n\n", "G",
                "  Ada Lovelace <ada@example.org>\n"}));
    ASSERT_EQ(commits.size(), 1);
    const Commit& commit = commits[0];
    EXPECT_EQ(commit.sha, hashA);
    EXPECT_EQ(commit.parentSHAs, (QStringList{hashB, hashC}));
    EXPECT_EQ(commit.authorName, "Ada Lovelace");
    EXPECT_EQ(commit.authorEmail, "ada@example.org");
    // The offset is taken off to reach UTC: 10:00 at +02:00 is 08:00.
    EXPECT_EQ(commit.date, QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(namesAndKinds(commit.refBadges),
              (QList<std::pair<QString, BadgeKind>>{{"HEAD", BadgeKind::head}, {"main", BadgeKind::localBranch}}));
    EXPECT_EQ(commit.subject, "  Subject with leading blanks");
    // Trimming stops at the text itself, so the empty line between the two paragraphs stays.
    EXPECT_EQ(commit.body, "Body line one\n\nline two");
    EXPECT_EQ(commit.signatureStatus, CommitSignatureStatus::valid);
    EXPECT_EQ(commit.signer, "Ada Lovelace <ada@example.org>");
    EXPECT_TRUE(commit.changedFiles.isEmpty());
    // Two parents give two bottom edges, even though neither parent is among the parsed records.
    EXPECT_EQ(commit.graph.edges().bottom, (QList<GraphEdge>{{0, 0, 0}, {0, 1, 1}}));
}

// Cuts one full record to different lengths. Seven fields, up to and including the subject, are
// the least that makes a commit; missing later fields fall back to an empty text or to the status
// none.
TEST(CommitLogParser, FieldCountDecidesWhatIsReadAndWhatIsDropped) {
    const QStringList ten = fullFields(hashA, hashB);
    struct Case {
        int fields;
        qsizetype commits;
        const char* body;
        CommitSignatureStatus status;
        const char* signer;
    };
    // With 6 fields the subject is missing and the record is dropped. With 9 the signature letter
    // is there but the signer is not, so the status is valid and the signer empty.
    for (const Case& c : {Case{6, 0, "", CommitSignatureStatus::none, ""},
                          Case{7, 1, "", CommitSignatureStatus::none, ""},
                          Case{8, 1, "Body", CommitSignatureStatus::none, ""},
                          Case{9, 1, "Body", CommitSignatureStatus::valid, ""},
                          Case{10, 1, "Body", CommitSignatureStatus::valid, "Ada Lovelace"}}) {
        SCOPED_TRACE(c.fields);
        const auto commits = GitParsers::parseCommitLog(logRecord(ten.first(c.fields)));
        ASSERT_EQ(commits.size(), c.commits);
        // Indexing below needs a commit, and the six-field case has none.
        if (commits.isEmpty()) continue;
        EXPECT_EQ(commits[0].subject, "Subject");
        EXPECT_EQ(commits[0].body, c.body);
        EXPECT_EQ(commits[0].signatureStatus, c.status);
        EXPECT_EQ(commits[0].signer, c.signer);
    }

    // Fields after the tenth are ignored, and so is text after the tenth field's separator.
    const auto extra = GitParsers::parseCommitLog(logRecord(ten + QStringList{"surplus", "more"}));
    ASSERT_EQ(extra.size(), 1);
    EXPECT_EQ(extra[0].signer, "Ada Lovelace");
}

// Separators with nothing but white space between them count as blank too, so they must not
// produce empty commits.
TEST(CommitLogParser, BlankOutputGivesNoCommits) {
    for (const QString& output : {QString(), QString("\n\n\n"), QString(" \n\x1e\n\x1e")})
        EXPECT_TRUE(GitParsers::parseCommitLog(output).isEmpty()) << output.toStdString();
}

// The merge names hashC as its first parent although hashB is listed next, so parent order and
// listing order differ and cannot be confused by the parser unnoticed.
TEST(CommitLogParser, ReadsRecordsInOrderAndLaysOutTheirGraph) {
    // A merge M of P1 and P2 over a root, as `git log --topo-order` lists it; the last record has no
    // trailing line feed.
    QString output = logRecord(fullFields(hashA, hashC + " " + hashB, "HEAD -> refs/heads/main")) +
                     logRecord(fullFields(hashB, hashD)) + logRecord(fullFields(hashC, hashD)) +
                     logRecord(fullFields(hashD, "   "));
    // Removes the final line feed but leaves the U+001E before it, so the last record is still
    // closed.
    output.chop(1);
    const auto commits = GitParsers::parseCommitLog(output);
    ASSERT_EQ(commits.size(), 4);
    EXPECT_EQ(commits[0].parentSHAs, (QStringList{hashC, hashB}));
    // The root's parent field holds three blanks, which must not turn into empty parent names.
    EXPECT_TRUE(commits[3].parentSHAs.isEmpty());
    // A separate layout of the parsed commits has to give the same graphs, which ties the parser's
    // lanes to computeDAGLanes.
    const auto laidOut = GitParsers::computeDAGLanes(commits);
    for (qsizetype index = 0; index < commits.size(); ++index) {
        EXPECT_EQ(commits[index].sha, (QStringList{hashA, hashB, hashC, hashD}[index]));
        EXPECT_EQ(commits[index].graph, laidOut[index].graph);
    }
    EXPECT_EQ(commits[3].graph.colorIndex, 1);  // the root takes the colour of the rail that moved left
}

// An unreadable date does not drop the commit: it is kept and stamped with the time of parsing, so
// the list stays complete.
TEST(CommitLogParser, ReadsOnlyStrictInternetDates) {
    struct Case {
        const char* text;
        QDateTime expected;  // invalid: the date does not parse and the commit carries the current time
    };
    const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    };
    // A negative offset is added back, which can cross a year: 22:30:15 on 31 December 2023 at
    // -05:30 is 04:00:15 on 1 January 2024 in UTC. The rejected forms include fractional seconds,
    // 29 February in a common year, hour 24, a blank instead of the T, an offset without a colon,
    // a missing offset and a leading blank.
    for (const Case& c : {Case{"2024-05-01T10:00:00+02:00", utc(2024, 5, 1, 8, 0, 0)},
                          Case{"2024-05-01T10:00:00Z", utc(2024, 5, 1, 10, 0, 0)},
                          Case{"2023-12-31T22:30:15-05:30", utc(2024, 1, 1, 4, 0, 15)},
                          Case{"2024-02-29T00:00:00+00:00", utc(2024, 2, 29, 0, 0, 0)},
                          Case{"1969-07-20T20:17:40Z", utc(1969, 7, 20, 20, 17, 40)},
                          Case{"2024-05-01T10:00:00.250+02:00", {}},
                          Case{"2023-02-29T00:00:00Z", {}},
                          Case{"2024-13-01T00:00:00Z", {}},
                          Case{"2024-05-01T24:00:00Z", {}},
                          Case{"2024-05-01 10:00:00+02:00", {}},
                          Case{"2024-05-01T10:00:00+0200", {}},
                          Case{"2024-05-01T10:00:00", {}},
                          Case{" 2024-05-01T10:00:00Z", {}},
                          Case{"", {}}}) {
        SCOPED_TRACE(c.text);
        QStringList fields = fullFields(hashA, {});
        fields[4] = c.text;
        // Taken before parsing, so that the fallback time can be enclosed between two clock
        // readings rather than compared with one exact value.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const auto commits = GitParsers::parseCommitLog(logRecord(fields));
        ASSERT_EQ(commits.size(), 1);
        if (c.expected.isValid()) {
            EXPECT_EQ(commits[0].date, c.expected);
        } else {
            EXPECT_GE(commits[0].date, before);
            EXPECT_LE(commits[0].date, QDateTime::currentDateTimeUtc());
        }
        // Needs its own check because QDateTime equality compares instants and would accept the
        // same moment held in another time zone.
        EXPECT_EQ(commits[0].date.timeSpec(), Qt::UTC);
    }
}

TEST(CommitLogParser, MapsSignatureLetters) {
    struct Case {
        const char* letter;
        CommitSignatureStatus status;
    };
    // The match is case-sensitive, so a lower-case g is not a valid signature. Empty and unknown
    // letters give none instead of an error.
    for (const Case& c : {Case{"G", CommitSignatureStatus::valid}, Case{"B", CommitSignatureStatus::bad},
                          Case{"E", CommitSignatureStatus::missingKey}, Case{"N", CommitSignatureStatus::none},
                          Case{"g", CommitSignatureStatus::none}, Case{"", CommitSignatureStatus::none},
                          Case{"Q", CommitSignatureStatus::none}}) {
        QStringList fields = fullFields(hashA, {});
        fields[8] = c.letter;
        const auto commits = GitParsers::parseCommitLog(logRecord(fields));
        ASSERT_EQ(commits.size(), 1);
        EXPECT_EQ(commits[0].signatureStatus, c.status) << c.letter;
    }
}

// The prefix decides the kind, not the rest of the name, so a branch called feature/login or
// user/x stays a local branch. Entries that fit no known prefix, such as grafted, refs/stash or a
// bare main, give no badge, and neither does a prefix with no name after it.
TEST(CommitLogParser, ClassifiesDecorationsByFullRefName) {
    struct Case {
        const char* text;
        QList<std::pair<QString, BadgeKind>> badges;
    };
    // An arrow entry gives two badges, HEAD first and then the branch, and the others follow in
    // the order of the text. A remote ref ending in /HEAD is dropped, at whatever depth the cases
    // show, but refs/heads/origin/HEAD is an ordinary local branch and stays.
    for (const Case& c : {
             Case{"HEAD -> refs/heads/main, refs/remotes/origin/main, refs/remotes/origin/HEAD, tag: refs/tags/v1.0",
                  {{"HEAD", BadgeKind::head}, {"main", BadgeKind::localBranch}, {"origin/main", BadgeKind::remoteBranch},
                   {"v1.0", BadgeKind::tag}}},
             Case{"HEAD", {{"HEAD", BadgeKind::head}}},
             Case{"", {}},
             Case{" \n", {}},
             Case{"refs/heads/feature/login, refs/heads/fix/crash, refs/heads/release/2.0, refs/heads/feat/x",
                  {{"feature/login", BadgeKind::localBranch}, {"fix/crash", BadgeKind::localBranch},
                   {"release/2.0", BadgeKind::localBranch}, {"feat/x", BadgeKind::localBranch}}},
             Case{"refs/heads/bugfix/crash, refs/heads/user/x, refs/remotes/origin/feature/login",
                  {{"bugfix/crash", BadgeKind::localBranch}, {"user/x", BadgeKind::localBranch},
                   {"origin/feature/login", BadgeKind::remoteBranch}}},
             Case{"HEAD -> refs/heads/bugfix/crash", {{"HEAD", BadgeKind::head}, {"bugfix/crash", BadgeKind::localBranch}}},
             Case{"tag: refs/tags/v1.0, tag: refs/tags/v1.0-rc, tag: refs/tags/release/3",
                  {{"v1.0", BadgeKind::tag}, {"v1.0-rc", BadgeKind::tag}, {"release/3", BadgeKind::tag}}},
             Case{"HEAD, refs/heads/main", {{"HEAD", BadgeKind::head}, {"main", BadgeKind::localBranch}}},
             Case{"refs/heads/origin/HEAD, refs/remotes/upstream/team/x/HEAD",
                  {{"origin/HEAD", BadgeKind::localBranch}}},
             Case{"grafted, refs/stash, replaced, refs/notes/commits, main, refs/heads/, tag: ", {}},
         }) {
        EXPECT_EQ(namesAndKinds(GitParsers::parseDecorations(QString::fromUtf8(c.text))), c.badges) << c.text;
    }
}

// The same text parsed twice gives different ids, so whole commits compare unequal. Code that has
// to recognise a commit across two parses must compare the sha.
TEST(CommitLogParser, BadgesAndCommitsGetFreshIdentities) {
    const QString output = logRecord(fullFields(hashA, {}, "HEAD -> refs/heads/main"));
    const auto first = GitParsers::parseCommitLog(output);
    const auto second = GitParsers::parseCommitLog(output);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(first[0].id, second[0].id);
    // The arrow decoration gives two badges, HEAD and main, so index 1 exists.
    EXPECT_NE(first[0].refBadges[0].id, first[0].refBadges[1].id);
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(first[0].sha, second[0].sha);
}

TEST(CommitLogParser, ReadsRealHistoryWithMergesTagsAndRemotes) {
    TempRepo repo;
    // Configuration that would change git's output unless the pinned options override it.
    repo.git({"config", "log.decorate", "short"});
    // Color codes would end up inside the parsed fields; --no-color overrides this setting.
    repo.git({"config", "color.ui", "always"});
    // The accented author name below would be written in another encoding if --encoding=UTF-8 did
    // not override this.
    repo.git({"config", "i18n.logOutputEncoding", "ISO-8859-1"});

    const QString root = repo.commitFile("a.txt", "one\n", "First");
    repo.tag("v1.0");
    repo.createBranch("bugfix/crash");
    repo.checkout("bugfix/crash");
    repo.writeFile("b.txt", "fix\n");
    repo.stageAll();
    // The name is overridden for this one command, so the email still comes from the repository's
    // configuration. The option --date sets the author date, which is the one %aI prints.
    repo.git({"-c", "user.name=Zoë Tester", "commit", "--quiet", "--date=2024-05-01T10:00:00+02:00", "-m",
              "Fix the crash\n\nThe body explains\nthe fix.\n"});
    const QString fix = repo.head();
    repo.checkout("main");
    const QString mainWork = repo.commitFile("a.txt", "two\n", "Main work");
    repo.git({"merge", "--quiet", "--no-ff", "-m", "Merge bugfix", "bugfix/crash"});
    const QString merge = repo.head();
    repo.tag("v2.0", "Release two");
    // Writing the refs directly gives remote branches without a remote to fetch from.
    repo.git({"update-ref", "refs/remotes/origin/main", mainWork});
    // Adds the symbolic origin/HEAD, which points to the same commit as origin/main and must not
    // appear among that commit's badges.
    repo.git({"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/main"});
    repo.git({"update-ref", "refs/remotes/origin/feature/login", root});
    // A stash needs a change to a tracked file. It creates commits reachable from refs/stash,
    // which would raise the count above four if the exclude option did not hold them back.
    repo.writeFile("a.txt", "stashed\n");
    repo.stash("work in progress");

    const auto commits = GitParsers::parseCommitLog(repo.git(commitLogArguments()));

    // The split relies on repo.git returning no final line feed; otherwise the list would end in
    // an empty entry and the comparison would fail.
    const QStringList expectedOrder =
        repo.git({"rev-list", "--topo-order", "--exclude=refs/stash", "--all"}).split('\n');
    // The four are the root, the fix, the work on main and the merge.
    ASSERT_EQ(commits.size(), 4);
    QStringList order;
    for (const Commit& commit : commits) order.append(commit.sha);
    EXPECT_EQ(order, expectedOrder);

    // Returns a copy, and the sha has to be in the list because the iterator is dereferenced
    // directly.
    const auto find = [&](const QString& sha) {
        return *std::find_if(commits.cbegin(), commits.cend(), [&](const Commit& c) { return c.sha == sha; });
    };
    // Binding the returned copy to a const reference keeps it alive until the end of the test.
    const Commit& mergeCommit = find(merge);
    EXPECT_EQ(mergeCommit.parentSHAs, (QStringList{mainWork, fix}));
    EXPECT_EQ(mergeCommit.subject, "Merge bugfix");
    EXPECT_EQ(mergeCommit.graph.edges().bottom.size(), 2);
    ASSERT_FALSE(mergeCommit.refBadges.isEmpty());
    EXPECT_EQ(mergeCommit.refBadges[0].name, "HEAD");
    EXPECT_EQ(mergeCommit.refBadges[0].kind, BadgeKind::head);
    // HEAD has been checked to come first; sorting then removes any dependence on the order in
    // which git lists the other refs.
    auto mergeBadges = namesAndKinds(mergeCommit.refBadges);
    std::sort(mergeBadges.begin(), mergeBadges.end());
    EXPECT_EQ(mergeBadges, (QList<std::pair<QString, BadgeKind>>{{"HEAD", BadgeKind::head}, {"main", BadgeKind::localBranch},
                                                           {"v2.0", BadgeKind::tag}}));

    const Commit& fixCommit = find(fix);
    EXPECT_EQ(fixCommit.authorName, "Zoë Tester");
    EXPECT_EQ(fixCommit.authorEmail, "tester@kelvo.test");
    EXPECT_EQ(fixCommit.date, QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(fixCommit.body, "The body explains\nthe fix.");
    EXPECT_EQ(fixCommit.signatureStatus, CommitSignatureStatus::none);
    EXPECT_EQ(namesAndKinds(fixCommit.refBadges),
              (QList<std::pair<QString, BadgeKind>>{{"bugfix/crash", BadgeKind::localBranch}}));

    EXPECT_EQ(namesAndKinds(find(mainWork).refBadges),
              (QList<std::pair<QString, BadgeKind>>{{"origin/main", BadgeKind::remoteBranch}}));
    auto rootBadges = namesAndKinds(find(root).refBadges);
    std::sort(rootBadges.begin(), rootBadges.end());
    EXPECT_EQ(rootBadges, (QList<std::pair<QString, BadgeKind>>{{"origin/feature/login", BadgeKind::remoteBranch},
                                                          {"v1.0", BadgeKind::tag}}));
    EXPECT_TRUE(find(root).parentSHAs.isEmpty());
    // In topological order parents come after their children, so the single root is last and has
    // no edge leading down.
    EXPECT_TRUE(commits.back().graph.edges().bottom.isEmpty());
}

TEST(CommitLogParser, SurvivesGarbageAndTruncatedOutput) {
    QString valid;
    for (const QString& sha : {hashA, hashB, hashC})
        valid += logRecord(fullFields(sha, sha == hashC ? QString() : hashC,
                                   "HEAD -> refs/heads/main, tag: refs/tags/v1, refs/remotes/origin/x"));
    // Tries each prefix from empty to complete, so the cut falls inside hashes, dates, decorations
    // and separators alike. Whatever is left may give fewer commits, but not more than the three
    // records.
    for (qsizetype length = 0; length <= valid.size(); ++length) {
        const auto commits = GitParsers::parseCommitLog(QStringView(valid).first(length));
        EXPECT_LE(commits.size(), 3);
        for (const Commit& commit : commits) EXPECT_TRUE(commit.date.isValid());
    }

    // Separators alone: nothing to read, and no memory asked for in proportion to their number.
    EXPECT_TRUE(GitParsers::parseCommitLog(QString(4'000'000, QChar(0x1E))).isEmpty());

    // Random text drawn mostly from the characters the format gives meaning to, and random bytes.
    QRandomGenerator random(7);
    // The last two fragments are lone surrogates, which are not valid UTF-16 by themselves but can
    // occur in a QString.
    const QStringList fragments = {QString(QChar(0x1E)), QString(QChar(0x1F)), " ", "\n", ", ", "HEAD -> ", "HEAD",
                                "tag: ", "refs/heads/", "refs/remotes/", "/HEAD", "2024-05-01T10:00:00Z", "+02:00",
                                "G", "abc", QString(QChar(0xD800)), QString(QChar(0xDC00))};
    // The fixed seed makes the same inputs come up on each run, so a failing round can be
    // repeated.
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int count = int(random.bounded(200));
        for (int index = 0; index < count; ++index) text += fragments[random.bounded(int(fragments.size()))];
        // The array starts without defined contents, and the loop below fills it before it is
        // read.
        QByteArray bytes(int(random.bounded(400)), Qt::Uninitialized);
        for (char& byte : bytes) byte = char(random.bounded(256));
        for (const QString& input : {text, QString::fromUtf8(bytes)}) {
            const auto commits = GitParsers::parseCommitLog(input);
            for (const Commit& commit : commits) {
                // Holds for garbage as well, because an unreadable date is replaced by the current
                // time.
                EXPECT_TRUE(commit.date.isValid());
                EXPECT_GE(commit.graph.lane, 0);
            }
        }
    }
}
