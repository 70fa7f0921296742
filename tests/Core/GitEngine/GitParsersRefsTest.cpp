/*
 * Feeds listings from git to the parsers for branches, tags, submodules, stashes and remotes, and
 * compares the lists they return with expected values. Hand-made records, mostly put together by
 * refsRecord, pin down edge cases such as short lines, overflowing counts and odd separators.
 * Other tests build a repository with TempRepo, run the real git command and parse its output, so
 * a listing format and its parser are checked as a pair. The order of the git steps in those tests
 * decides the expected counts and indices. The last test looks at almost no results: it passes
 * when random text and tiny edge strings get through the parsers without a crash.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>

#include "Core/GitEngine/GitParsers+Refs.h"
#include "support/TempRepo.h"

namespace {

// The argument lists the parsers document, as a repository would run them.
const QStringList branchListing{
    "for-each-ref",
    "--format=%(refname)%1f%(HEAD)%1f%(objectname:short)%1f%(upstream:short)%1f%(upstream:track)"
    "%1f%(upstream:remotename)%1f%(upstream:remoteref)%1f%(push:remotename)",
    "refs/heads", "refs/remotes"};
// lstrip=2 cuts "refs/tags/" off and nothing more, so a tag that shares its name with a branch is
// still listed by its plain name; git's short form would turn it into "tags/release". creatordate
// is the tagger's date for an annotated tag and the commit's date for a lightweight one.
const QStringList tagListing{
    "for-each-ref",
    "--format=%(refname:lstrip=2)%1f%(objectname:short)%1f%(creatordate:iso-strict)%1f%(contents:subject)",
    "refs/tags"};
// This is a log format, where the separator is written %x1f, while for-each-ref spells it %1f.
// --no-show-signature keeps a user's log.showSignature setting from mixing signature lines into
// the records.
const QStringList stashListing{"stash", "list", "--no-show-signature", "--format=%gd%x1f%gs%x1f%aI%x1f%H"};

// Joins fields with U+001F, the separator of every listing format.
QString refsRecord(std::initializer_list<const char*> fields) {
    QStringList texts;
    for (const char* field : fields) texts << QString::fromUtf8(field);
    // join puts separators between fields, so an empty last field still leaves its separator
    // behind: {"a", ""} gives "a" plus one U+001F. The tests on short lines rely on this, as an
    // empty field and a missing field must differ.
    return texts.join(QChar(0x1f));
}

// The name alone is not enough, because a local branch and a remote-tracking one can both be
// called "feature/login". The pointer leads into the caller's list, so it holds while that list is
// alive and unchanged; nullptr means no match, which callers assert on before they dereference it.
const Branch* findBranch(const QList<Branch>& branches, const QString& name, bool isRemote) {
    for (const Branch& branch : branches) {
        if (branch.name == name && branch.isRemote == isRemote) return &branch;
    }
    return nullptr;
}

// Returns a pointer into the caller's list under the same terms as findBranch, or nullptr when no
// tag has the name.
const TagItem* findTag(const QList<TagItem>& tags, const QString& name) {
    for (const TagItem& tag : tags) {
        if (tag.name == name) return &tag;
    }
    return nullptr;
}

}  // namespace

// Sets up three upstreams whose short names mislead: one made ambiguous by a local branch, one on
// a remote with a slash in its name, and one that is itself a local branch. Remote and remote ref
// must come from their own fields of the listing, since cutting the short name at a slash would
// get these wrong.
TEST(BranchParser, ReadsWhereTheUpstreamLivesFromGitNotFromItsShortName) {
    TempRepo origin(TempRepo::Kind::bare);
    TempRepo teamUp(TempRepo::Kind::bare);
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "first");
    repo.addRemote("origin", origin.path());
    // With a slash in the remote's name, "team/up/shared" could be read as remote "team" with
    // branch "up/shared".
    repo.addRemote("team/up", teamUp.path());
    repo.git({"push", "--quiet", "-u", "origin", "main"});
    // Pushing under another name makes the remote ref differ from the local branch, and it creates
    // the remote-tracking ref that --set-upstream-to needs further down.
    repo.git({"push", "--quiet", "team/up", "main:shared"});
    // A local branch of the same short name makes git's short name of origin/main ambiguous.
    repo.createBranch("origin/main");
    repo.createBranch("teamwork");
    repo.git({"branch", "--quiet", "--set-upstream-to=team/up/shared", "teamwork"});
    repo.createBranch("feature/x");
    repo.createBranch("on-local");
    // For an upstream in the same repository git records the remote as ".", which is what the
    // on-local case expects for both the upstream and the push remote.
    repo.git({"branch", "--quiet", "--set-upstream-to=feature/x", "on-local"});
    // Pushes of teamwork go to origin, whatever its upstream says.
    repo.git({"config", "branch.teamwork.pushRemote", "origin"});

    struct Case {
        QString name;
        QString upstream;  // the short name, kept as git shows it
        QString remote;
        QString remoteRef;
        QString pushRemote;
    };
    const QList<Branch> branches = GitParsers::parseBranches(repo.git(branchListing));
    // In the first case the short name is "remotes/origin/main", yet the remote is still "origin"
    // and the ref "refs/heads/main". In the second the upstream is on team/up while pushes go to
    // origin, so the two remotes have to be kept apart.
    for (const Case& c : {Case{"main", "remotes/origin/main", "origin", "refs/heads/main", "origin"},
                          Case{"teamwork", "team/up/shared", "team/up", "refs/heads/shared", "origin"},
                          Case{"on-local", "feature/x", ".", "refs/heads/feature/x", "."}}) {
        const Branch* branch = findBranch(branches, c.name, false);
        ASSERT_NE(branch, nullptr) << c.name.toStdString();
        EXPECT_EQ(branch->upstream, c.upstream) << c.name.toStdString();
        EXPECT_EQ(branch->upstreamRemote, c.remote) << c.name.toStdString();
        EXPECT_EQ(branch->upstreamRemoteRef, c.remoteRef) << c.name.toStdString();
        EXPECT_EQ(branch->pushRemote, c.pushRemote) << c.name.toStdString();
    }
    // feature/x has no upstream configured. Its empty fields must become nullopt, not an empty
    // string, even though the repository has a remote called origin.
    const Branch* untracked = findBranch(branches, "feature/x", false);
    ASSERT_NE(untracked, nullptr);
    EXPECT_EQ(untracked->upstreamRemote, std::nullopt);
    EXPECT_EQ(untracked->upstreamRemoteRef, std::nullopt);
    EXPECT_EQ(untracked->pushRemote, std::nullopt);
}

// The records here have five fields, without the three remote fields at the end of branchListing,
// so this also shows that the parser accepts the shorter form. Each case is a single line without
// a line end and must give exactly one branch.
TEST(BranchParser, ReadsEachKindOfBranchLine) {
    struct Case {
        QString line;
        QString name;
        bool isRemote;
        std::optional<QString> remoteName;
        bool isCurrent;
        std::optional<QString> upstream;
        int ahead;
        int behind;
        QString tip;
    };
    // In the first case "[ahead 2, behind 1]" becomes 2 and 1, and "*" marks the current branch.
    // "[gone]" keeps the upstream's name but counts 0 and 0. In the "big" case the overflowing
    // ahead count falls back to 0 without spoiling the behind count, which stays 3.
    const Case cases[] = {
        {refsRecord({"refs/heads/main", "*", "1a2b3c4", "origin/main", "[ahead 2, behind 1]"}), "main", false,
         std::nullopt, true, "origin/main", 2, 1, "1a2b3c4"},
        {refsRecord({"refs/remotes/origin/feature/login", " ", "9f8e7d6", "", ""}),
         "feature/login", true, "origin", false, std::nullopt, 0, 0, "9f8e7d6"},
        {refsRecord({"refs/heads/feature/x", " ", "abc1234", "origin/feature/x", "[behind 5]"}),
         "feature/x", false, std::nullopt, false, "origin/feature/x", 0, 5, "abc1234"},
        {refsRecord({"refs/heads/topic", " ", "abc1234", "origin/topic", "[gone]"}), "topic", false,
         std::nullopt, false, "origin/topic", 0, 0, "abc1234"},
        // A local branch "origin/x" beside the remote-tracking origin/x: the full name tells them apart.
        {refsRecord({"refs/heads/origin/x", " ", "abc1234", "", ""}), "origin/x", false,
         std::nullopt, false, std::nullopt, 0, 0, "abc1234"},
        {refsRecord({"refs/remotes/origin/x", " ", "abc1234", "", ""}), "x", true, "origin",
         false, std::nullopt, 0, 0, "abc1234"},
        // A local branch may end in "/HEAD"; only a remote's symbolic HEAD is left out.
        {refsRecord({"refs/heads/feature/HEAD", " ", "abc1234", "", ""}), "feature/HEAD", false,
         std::nullopt, false, std::nullopt, 0, 0, "abc1234"},
        // An ahead count too large for an int reads as 0.
        {refsRecord({"refs/heads/big", " ", "abc1234", "o/big", "[ahead 99999999999, behind 3]"}), "big", false,
         std::nullopt, false, "o/big", 0, 3, "abc1234"},
    };
    for (const Case& c : cases) {
        const QList<Branch> branches = GitParsers::parseBranches(c.line);
        // An assertion, as the next line indexes the list; a dropped line would otherwise read
        // past its end.
        ASSERT_EQ(branches.size(), 1) << c.line.toStdString();
        const Branch& branch = branches[0];
        EXPECT_EQ(branch.name, c.name) << c.line.toStdString();
        EXPECT_EQ(branch.isRemote, c.isRemote) << c.line.toStdString();
        EXPECT_EQ(branch.remoteName, c.remoteName) << c.line.toStdString();
        EXPECT_EQ(branch.isCurrent, c.isCurrent) << c.line.toStdString();
        EXPECT_EQ(branch.upstream, c.upstream) << c.line.toStdString();
        EXPECT_EQ(branch.ahead, c.ahead) << c.line.toStdString();
        EXPECT_EQ(branch.behind, c.behind) << c.line.toStdString();
        EXPECT_EQ(branch.lastCommitShortSHA, c.tip) << c.line.toStdString();
    }
}

// Passes the configured remotes as a second argument, which settles where the remote's name ends
// and the branch's begins. A match has to end at a slash, and the longest match wins.
TEST(BranchParser, ARemoteTrackingBranchBelongsToTheLongestConfiguredRemoteItsNameBeginsWith) {
    struct Case {
        const char* ref;
        const char* remote;  // empty: none
        const char* name;
    };
    // "team" comes before "team/up" on purpose: taking the first match would give "up/main" on
    // team for the first case.
    const QStringList remotes{"team", "team/up", "origin"};
    // "team/up/main" begins with both "team/" and "team/up/", so the longer one leaves "main".
    // "team/upstream" merely shares letters with team/up and belongs to team. No configured remote
    // fits "gone/x", so its first part is taken as the remote.
    for (const Case& c : {Case{"refs/remotes/team/up/main", "team/up", "main"},
                          Case{"refs/remotes/team/up/feature/x", "team/up", "feature/x"},
                          Case{"refs/remotes/team/dev", "team", "dev"},
                          Case{"refs/remotes/team/upstream", "team", "upstream"},
                          Case{"refs/remotes/origin/feature/login", "origin", "feature/login"},
                          Case{"refs/remotes/gone/x", "gone", "x"}}) {
        const QList<Branch> branches =
            GitParsers::parseBranches(refsRecord({c.ref, " ", "abc1234", "", ""}), remotes);
        ASSERT_EQ(branches.size(), 1) << c.ref;
        EXPECT_TRUE(branches[0].isRemote) << c.ref;
        // value_or turns a missing remote into an empty string, so that it can be compared with
        // the plain text of the case.
        EXPECT_EQ(branches[0].remoteName.value_or(QString()), QString::fromUtf8(c.remote)) << c.ref;
        EXPECT_EQ(branches[0].name, QString::fromUtf8(c.name)) << c.ref;
    }
}

// Three of the four lines must vanish: a remote's symbolic HEAD, a bare HEAD, and a record of four
// fields where five are the least accepted. The "\r\n" between them also shows that Windows line
// ends are split correctly.
TEST(BranchParser, LeavesOutSymbolicHeadsAndShortLines) {
    const QString output = QStringList{
        refsRecord({"refs/remotes/origin/HEAD", " ", "1a2b3c4", "", ""}),
        refsRecord({"HEAD", "*", "1a2b3c4", "", ""}),
        refsRecord({"refs/heads/short", " ", "1a2b3c4", ""}),
        refsRecord({"refs/heads/kept", " ", "1a2b3c4", "", ""}),
    }.join("\r\n");
    const QList<Branch> branches = GitParsers::parseBranches(output);
    ASSERT_EQ(branches.size(), 1);
    EXPECT_EQ(branches[0].name, "kept");
}

// Builds a main branch that has diverged from its upstream, then parses the listing git gives for
// it. Names are chosen so that local and remote-tracking branches collide.
TEST(BranchParser, ReadsARealRepositoryWithUpstreams) {
    TempRepo origin(TempRepo::Kind::bare);
    TempRepo repo;
    repo.commitFile("a.txt", "1\n", "first");
    repo.addRemote("origin", origin.path());
    repo.createBranch("feature/login");
    repo.git({"push", "--quiet", "-u", "origin", "main", "feature/login"});
    // Creates the symbolic ref refs/remotes/origin/HEAD, which git then lists with the other refs
    // and the parser has to leave out.
    repo.git({"remote", "set-head", "origin", "main"});
    // main: two commits ahead of origin/main, one behind it.
    repo.checkout("feature/login");
    repo.commitFile("b.txt", "b\n", "remote side");
    // Pushing feature/login onto the remote's main moves that main one commit on while the local
    // main stays put. This is where "behind 1" comes from; the two commits made on main afterwards
    // give "ahead 2".
    repo.git({"push", "--quiet", "origin", "feature/login:main"});
    repo.checkout("main");
    repo.git({"fetch", "--quiet", "origin"});
    repo.commitFile("c.txt", "c\n", "local one");
    repo.commitFile("d.txt", "d\n", "local two");
    repo.createBranch("origin/shadow");  // makes git shorten the remote-tracking names ambiguously
    // Writes the remote-tracking ref directly, without a push, so origin itself never has a branch
    // called shadow.
    repo.git({"update-ref", "refs/remotes/origin/shadow", "HEAD"});

    const QList<Branch> branches = GitParsers::parseBranches(repo.git(branchListing));

    const Branch* main = findBranch(branches, "main", false);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isCurrent);
    EXPECT_EQ(main->upstream, "origin/main");
    EXPECT_EQ(main->ahead, 2);
    EXPECT_EQ(main->behind, 1);
    EXPECT_EQ(main->remoteName, std::nullopt);
    // main is checked out at this point, so HEAD is its tip and includes the two local commits.
    EXPECT_EQ(main->lastCommitShortSHA, repo.git({"rev-parse", "--short", "HEAD"}));

    const Branch* localLogin = findBranch(branches, "feature/login", false);
    ASSERT_NE(localLogin, nullptr);
    EXPECT_FALSE(localLogin->isCurrent);
    EXPECT_EQ(localLogin->upstream, "origin/feature/login");

    const Branch* remoteLogin = findBranch(branches, "feature/login", true);
    ASSERT_NE(remoteLogin, nullptr);
    EXPECT_EQ(remoteLogin->remoteName, "origin");
    // A remote-tracking branch has no upstream of its own, so the field is empty and reads as
    // nullopt.
    EXPECT_EQ(remoteLogin->upstream, std::nullopt);

    ASSERT_NE(findBranch(branches, "origin/shadow", false), nullptr);
    // The remote prefix is cut off the name, so the ref origin/shadow is found as "shadow", while
    // the local branch keeps the full "origin/shadow".
    const Branch* remoteShadow = findBranch(branches, "shadow", true);
    ASSERT_NE(remoteShadow, nullptr);
    EXPECT_EQ(remoteShadow->remoteName, "origin");

    for (const Branch& branch : branches) EXPECT_NE(branch.name, "HEAD");
    EXPECT_EQ(branches.size(), 6);  // main, feature/login, origin/shadow and their three remote-tracking kin
}

// The third record has three fields and is skipped. The second has an empty subject as its fourth
// field, so it counts as a tag without a message.
TEST(TagParser, ReadsFieldsAndSkipsShortLines) {
    const QString output = QStringList{
        refsRecord({"v1.0", "1a2b3c4", "2024-05-01T12:30:00+02:00", "Release 1.0"}),
        refsRecord({"v0.9", "9f8e7d6", "2024-04-01T08:00:00Z", ""}),
        refsRecord({"broken", "1a2b3c4", "2024-04-01T08:00:00Z"}),
    }.join('\n');
    const QList<TagItem> tags = GitParsers::parseTags(output);
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].name, "v1.0");
    EXPECT_EQ(tags[0].commitSHA, "1a2b3c4");
    // 12:30 at an offset of +02:00 is the same instant as 10:30 UTC.
    EXPECT_EQ(tags[0].date, QDateTime(QDate(2024, 5, 1), QTime(10, 30), Qt::UTC));
    EXPECT_EQ(tags[0].message, "Release 1.0");
    EXPECT_EQ(tags[1].message, std::nullopt);
    EXPECT_EQ(tags[1].date, QDateTime(QDate(2024, 4, 1), QTime(8, 0), Qt::UTC));
}

// The strings are near misses of the strict form: empty, a date alone, fractions of a second,
// blanks in place of "T" and before the offset, month 13, and a plain word. None of them may cost
// the tag its place in the list; just the date is replaced.
TEST(TagParser, UnreadableDatesBecomeTheCurrentTime) {
    for (const char* date : {"", "2024-05-01", "2024-05-01T12:30:00.250+02:00", "2024-05-01 12:30:00 +0200",
                             "2024-13-01T12:30:00Z", "yesterday"}) {
        // The current time can't be known exactly, so it is bracketed: taken once before parsing
        // and once after, with the tag's date in between. It must be read before parseTags runs,
        // or the lower bound could fail.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QList<TagItem> tags = GitParsers::parseTags(refsRecord({"v1", "1a2b3c4", date, ""}));
        ASSERT_EQ(tags.size(), 1) << date;
        EXPECT_GE(tags[0].date, before) << date;
        EXPECT_LE(tags[0].date, QDateTime::currentDateTimeUtc()) << date;
    }
}

TEST(TagParser, ReadsAnnotatedAndLightweightTagsOfARealRepository) {
    TempRepo repo;
    repo.commitFile("a.txt", "1\n", "first commit");
    // The message has a subject and a body, and the listing asks for contents:subject, so "With
    // notes" must not turn up in the parsed message.
    repo.tag("v1.0", "Release one\n\nWith notes");
    repo.tag("light");
    repo.createBranch("release");
    repo.tag("release");  // shares its name with a branch

    const QList<TagItem> tags = GitParsers::parseTags(repo.git(tagListing));
    ASSERT_EQ(tags.size(), 3);

    const TagItem* annotated = findTag(tags, "v1.0");
    ASSERT_NE(annotated, nullptr);
    EXPECT_EQ(annotated->message, "Release one");
    // Despite its name, commitSHA holds the short hash of the object the tag ref points at. For an
    // annotated tag that is the tag object, not the commit, and rev-parse on the ref gives the
    // same hash.
    EXPECT_EQ(annotated->commitSHA, repo.git({"rev-parse", "--short", "refs/tags/v1.0"}));
    // Asks git for the same date as Unix seconds, so the expected value does not go through the
    // ISO text that the parser reads.
    const qint64 taggerTime = repo.git({"for-each-ref", "--format=%(creatordate:unix)", "refs/tags/v1.0"}).toLongLong();
    EXPECT_EQ(annotated->date, QDateTime::fromSecsSinceEpoch(taggerTime, Qt::UTC));

    const TagItem* lightweight = findTag(tags, "light");
    ASSERT_NE(lightweight, nullptr);
    // A lightweight tag points straight at the commit, so here the hash is that of HEAD.
    EXPECT_EQ(lightweight->commitSHA, repo.git({"rev-parse", "--short", "HEAD"}));
    EXPECT_EQ(lightweight->message, "first commit");  // a lightweight tag lists its commit's subject

    EXPECT_NE(findTag(tags, "release"), nullptr);
}

// A line is one status character, a hash, a blank, the path and at times a description in
// brackets. The path may itself hold blanks and brackets, so where it ends depends on the status
// character.
TEST(SubmoduleParser, ReadsStatusCharactersAndPaths) {
    const QString hash = "0123456789abcdef0123456789abcdef01234567";
    struct Case {
        QString line;
        SubmoduleItem::SyncState state;
        QString path;
        QString name;
    };
    // A trailing "(v1.0)" is cut off after " " and "+", but git prints no description for a
    // submodule that is not initialised. With "-" the "(2019)" is therefore part of the path. "U",
    // a merge conflict, is reported as modified, and the name is the last part of the path.
    const Case cases[] = {
        {" " + hash + " libs/core (v1.0)", SubmoduleItem::SyncState::clean, "libs/core", "core"},
        {"+" + hash + " libs/core (v1.0-2-g1234567)", SubmoduleItem::SyncState::modified, "libs/core", "core"},
        {"-" + hash + " vendor", SubmoduleItem::SyncState::detached, "vendor", "vendor"},
        {"U" + hash + " libs/conflicted", SubmoduleItem::SyncState::modified, "libs/conflicted", "conflicted"},
        {" " + hash + " libs/my lib (heads/main)", SubmoduleItem::SyncState::clean, "libs/my lib", "my lib"},
        {"-" + hash + " libs/old (2019)", SubmoduleItem::SyncState::detached, "libs/old (2019)", "old (2019)"},
    };
    for (const Case& c : cases) {
        const QList<SubmoduleItem> submodules = GitParsers::parseSubmodules(c.line);
        ASSERT_EQ(submodules.size(), 1) << c.line.toStdString();
        EXPECT_EQ(submodules[0].state, c.state) << c.line.toStdString();
        EXPECT_EQ(submodules[0].path, c.path) << c.line.toStdString();
        EXPECT_EQ(submodules[0].name, c.name) << c.line.toStdString();
        // The hash is shortened to its first seven characters.
        EXPECT_EQ(submodules[0].commitSHA, "0123456") << c.line.toStdString();
    }
    // None of these lines has a path: a hash alone, a lone status character, and a short hash with
    // nothing after its blank.
    EXPECT_TRUE(GitParsers::parseSubmodules(" " + hash + "\n-\n+abc ").isEmpty());
    // A hash shorter than seven characters is kept whole. value(0) gives a default item for an
    // empty list, so a parse that returned nothing would fail the comparison and not crash.
    EXPECT_EQ(GitParsers::parseSubmodules(u" abc12 short").value(0).commitSHA, "abc12");
}

TEST(SubmoduleParser, ReadsARealRepository) {
    TempRepo library;
    library.commitFile("lib.c", "int x;\n", "library");
    library.tag("v1");
    TempRepo repo;
    repo.commitFile("a.txt", "1\n", "first");
    repo.git({"submodule", "add", "--quiet", library.path(), "libs/core"});
    repo.git({"submodule", "add", "--quiet", library.path(), "libs/my lib"});
    repo.git({"submodule", "add", "--quiet", library.path(), "vendor"});
    repo.commit("add submodules");
    // A new commit inside libs/core moves it past the commit recorded in repo, which git marks
    // with "+". --allow-empty spares the test from changing a file first.
    repo.git({"-C", "libs/core", "commit", "--quiet", "--allow-empty", "-m", "moved on"});
    // deinit leaves vendor recorded in the repository but no longer initialised, so git marks it
    // with "-".
    repo.git({"submodule", "deinit", "--quiet", "vendor"});

    const QList<SubmoduleItem> submodules = GitParsers::parseSubmodules(repo.git({"submodule", "status"}));
    ASSERT_EQ(submodules.size(), 3);
    EXPECT_EQ(submodules[0].path, "libs/core");
    EXPECT_EQ(submodules[0].state, SubmoduleItem::SyncState::modified);
    // The hash listed for a moved submodule is the one it has checked out, not the one recorded in
    // repo, so it is read from inside libs/core.
    EXPECT_EQ(submodules[0].commitSHA, repo.git({"-C", "libs/core", "rev-parse", "HEAD"}).left(7));
    EXPECT_EQ(submodules[1].path, "libs/my lib");
    EXPECT_EQ(submodules[1].name, "my lib");
    EXPECT_EQ(submodules[1].state, SubmoduleItem::SyncState::clean);
    EXPECT_EQ(submodules[1].commitSHA, library.head().left(7));
    EXPECT_EQ(submodules[2].path, "vendor");
    EXPECT_EQ(submodules[2].state, SubmoduleItem::SyncState::detached);
}

// The subject is divided at its first ": ", and a leading "WIP on " or "On " is taken off the
// first part to leave the branch. The records carry no hash, as an older or shorter listing would,
// and must still be read.
TEST(StashParser, ReadsBranchAndMessageFromTheSubject) {
    struct Case {
        const char* subject;
        const char* branchName;
        const char* message;
    };
    // "On feature/x: a: b" keeps its second colon in the message. "WIP on feature/x:" has no blank
    // after the colon, so the whole subject becomes the message though the branch is still found.
    // Without a known prefix the branch is "HEAD", and "custom: text" still loses the part before
    // its colon.
    const Case cases[] = {
        {"WIP on main: 1a2b3c4 fix parser", "main", "1a2b3c4 fix parser"},
        {"On main: my message", "main", "my message"},
        {"On feature/x: a: b", "feature/x", "a: b"},
        {"WIP on feature/x:", "feature/x", "WIP on feature/x:"},
        {"WIP on (no branch): 1a2b3c4 detached work", "(no branch)", "1a2b3c4 detached work"},
        {"autostash", "HEAD", "autostash"},
        {"custom: text", "HEAD", "text"},
    };
    for (const Case& c : cases) {
        const QList<StashEntry> stashes =
            GitParsers::parseStashes(refsRecord({"stash@{0}", c.subject, "2024-05-01T12:30:00+02:00"}));
        ASSERT_EQ(stashes.size(), 1) << c.subject;
        EXPECT_EQ(stashes[0].branchName, c.branchName) << c.subject;
        EXPECT_EQ(stashes[0].message, c.message) << c.subject;
        EXPECT_EQ(stashes[0].date, QDateTime(QDate(2024, 5, 1), QTime(10, 30), Qt::UTC)) << c.subject;
        EXPECT_TRUE(stashes[0].files.isEmpty());
        EXPECT_TRUE(stashes[0].sha.isEmpty()) << "a listing without the hash field";
    }
}

// The middle record lacks its date and is dropped, but its place still counts. Numbering just the
// kept entries would give the oldest stash index 1, and refName() would then lead a later command
// to the wrong stash. The final newline must not add an entry.
TEST(StashParser, IndexIsThePositionInTheListEvenPastAMalformedLine) {
    const QString output = QStringList{
        refsRecord({"stash@{0}", "On main: newest", "2024-05-01T12:30:00Z"}),
        refsRecord({"stash@{1}", "On main: broken"}),
        refsRecord({"stash@{2}", "On main: oldest", "2024-05-01T12:30:00Z"}),
    }.join('\n') + '\n';
    const QList<StashEntry> stashes = GitParsers::parseStashes(output);
    ASSERT_EQ(stashes.size(), 2);
    EXPECT_EQ(stashes[0].index, 0);
    EXPECT_EQ(stashes[1].index, 2);
    EXPECT_EQ(stashes[1].refName(), "stash@{2}");
}

TEST(StashParser, ALineSeparatorInsideAMessageKeepsTheIndicesRight) {
    // Git keeps U+2028 and U+0085 in stash messages; they must not split a stash into two lines.
    const QString output = refsRecord({"stash@{0}", "On main: first\u2028half", "2024-05-01T12:30:00Z"}) + '\n' +
                           refsRecord({"stash@{1}", "On main: next\u0085one", "2024-05-01T12:30:00Z"});
    const QList<StashEntry> stashes = GitParsers::parseStashes(output);
    ASSERT_EQ(stashes.size(), 2);
    EXPECT_EQ(stashes[0].message, "first\u2028half");
    // Had the separator in the first message split its line, this index would be 2.
    EXPECT_EQ(stashes[1].index, 1);
}

TEST(StashParser, ReadsARealStashList) {
    TempRepo repo;
    repo.commitFile("a.txt", "1\n", "first");
    repo.writeFile("a.txt", "2\n");
    // Stashing puts a.txt back to its committed text, which leaves nothing in the way of the
    // checkout that follows. Later stashes push this one down, so it ends up at index 2.
    repo.stash();
    repo.createBranch("feature/x");
    repo.checkout("feature/x");
    repo.writeFile("a.txt", "3\n");
    // Git stores this as "On feature/x: On the go: with a colon". The message itself looks like a
    // subject, so the prefix may be taken off just once.
    repo.stash("On the go: with a colon");
    repo.writeFile("a.txt", "4\n");
    repo.stash("plain message");

    const QList<StashEntry> stashes = GitParsers::parseStashes(repo.git(stashListing));
    ASSERT_EQ(stashes.size(), 3);
    EXPECT_EQ(stashes[0].index, 0);
    EXPECT_EQ(stashes[0].branchName, "feature/x");
    EXPECT_EQ(stashes[0].message, "plain message");
    EXPECT_EQ(stashes[1].index, 1);
    EXPECT_EQ(stashes[1].branchName, "feature/x");
    EXPECT_EQ(stashes[1].message, "On the go: with a colon");
    EXPECT_EQ(stashes[2].index, 2);
    EXPECT_EQ(stashes[2].branchName, "main");
    // A stash without a message is described by the short hash and subject of the commit it was
    // made on. The hash differs from run to run, so the test checks the end of the text.
    EXPECT_TRUE(stashes[2].message.endsWith(" first")) << stashes[2].message.toStdString();
    const qint64 stashTime = repo.git({"log", "-1", "--format=%at", "stash@{2}"}).toLongLong();
    EXPECT_EQ(stashes[2].date, QDateTime::fromSecsSinceEpoch(stashTime, Qt::UTC));
    // Resolving each refName() through git ties index and hash together: a shifted index would
    // give another stash's hash.
    for (const StashEntry& stash : stashes)
        EXPECT_EQ(stash.sha, repo.git({"rev-parse", stash.refName()})) << stash.refName().toStdString();
}

// A line is a name, a tab, a URL and a kind in brackets, and lines of the same name are merged
// into one remote in order of first appearance. A missing side is filled from the other: upstream
// has just a fetch line and pushonly just a push line, yet both end up with two equal URLs.
TEST(RemoteParser, CombinesFetchAndPushLines) {
    const QString output =
        "origin\thttps://example.com/a.git (fetch)\n"
        "origin\tgit@example.com:a.git (push)\n"
        "upstream\thttps://example.com/u.git (fetch)\n"
        "pushonly\tssh://host/p.git (push)\n"
        "local\t/home/me/My Repos/project (fetch)\r\n"
        "local\t/home/me/My Repos/project (push)\n"
        "twice\tfirst (push)\n"
        "twice\tsecond (push)\n"
        "nokind\tsomething else\n"
        "no tab here (fetch)\n";
    const QList<GitRemote> remotes = GitParsers::parseRemotes(output);
    // With two push lines and no fetch line, the first push URL serves as the fetch URL too. The
    // constructor takes one push URL, so the full list is set afterwards.
    GitRemote twice("twice", "first", "first");
    twice.pushURLs = QStringList{"first", "second"};  // a push goes to each of them
    const QList<GitRemote> expected{
        GitRemote("origin", "https://example.com/a.git", "git@example.com:a.git"),
        GitRemote("upstream", "https://example.com/u.git", "https://example.com/u.git"),
        GitRemote("pushonly", "ssh://host/p.git", "ssh://host/p.git"),
        GitRemote("local", "/home/me/My Repos/project", "/home/me/My Repos/project"),
        twice,
        GitRemote("nokind", "", ""),
    };
    // "nokind" has a tab but no kind, so it is kept with empty URLs, while the line without a tab
    // names no remote and is dropped. The blanks in "My Repos" stay, as the tab ends the name and
    // the URL runs up to the bracketed kind.
    EXPECT_EQ(remotes, expected);
    EXPECT_EQ(remotes.value(0).id(), "origin");
}

TEST(RemoteParser, KeepsALocalPathWithBlanksFromARealRepository) {
    TempRepo folder(TempRepo::Kind::empty);
    folder.git({"init", "--quiet", "--bare", "my remote"});
    const QString remotePath = folder.filePath("my remote");
    TempRepo repo;
    repo.addRemote("origin", remotePath);
    repo.addRemote("mirror", "https://example.com/mirror.git");
    repo.git({"remote", "set-url", "--push", "mirror", folder.filePath("push target")});
    // --add puts a second push URL beside the one set above; without it the first would be
    // replaced. Git then prints two push lines for mirror.
    repo.git({"remote", "set-url", "--add", "--push", "mirror", "no_push"});

    const QList<GitRemote> remotes = GitParsers::parseRemotes(repo.git({"remote", "-v"}));
    GitRemote mirror("mirror", "https://example.com/mirror.git", {});
    mirror.pushURLs = QStringList{folder.filePath("push target"), "no_push"};
    // mirror comes first although origin was added first, because git lists remotes by name.
    const QList<GitRemote> expected{mirror, GitRemote("origin", remotePath, remotePath)};
    EXPECT_EQ(remotes, expected);
}

// The fixed seed gives the same texts on every run, so a failure can be repeated.
TEST(RefParsers, SurviveGarbage) {
    QRandomGenerator random(7);
    const char16_t alphabet[] = u"\x1f\n\r\t *+-U:()[]{}@/^.aeghnorstw0123456789\u2028";
    for (int round = 0; round < 500; ++round) {
        QString text;
        const int length = random.bounded(200);
        // std::size counts the literal's closing NUL, so 1 is taken off; bounded excludes its
        // upper limit, which makes the last real character the highest one that can be picked.
        for (int index = 0; index < length; ++index)
            text += QChar(alphabet[random.bounded(int(std::size(alphabet) - 1))]);
        GitParsers::parseBranches(text);
        GitParsers::parseTags(text);
        GitParsers::parseSubmodules(text);
        GitParsers::parseStashes(text);
        GitParsers::parseRemotes(text);
        // Refspecs from the same text, mapped over names from it.
        const QStringList lines = text.split(u'\n');
        for (const bool forPush : {false, true}) {
            const QList<GitRefspecs::Refspec> refspecs = GitRefspecs::parse(lines, forPush);
            for (const QString& name : lines) {
                GitRefspecs::destinationOf(refspecs, name);
                GitRefspecs::sourceOf(refspecs, name);
                GitRefspecs::pushedDestinationOf(refspecs, name);
            }
        }
        // The alphabet has no NUL, so carriage returns are turned into NULs to give the fetch
        // configuration some record ends. The replacement works on a copy and leaves text as it
        // was.
        GitParsers::parseBranches(text, lines, GitRefspecs::parseFetchConfiguration(QString(text).replace(u'\r', u'\0')));
    }
    // Strings that stop right at a marker, where code that looks one character further would run
    // past the end.
    for (const QString& edge : {QString(), QString("\n"), QString("\r"), QString(QChar(0x1f)), QString("+"),
                                QString("\t"), QString(" ("), QString("ahead "), QString(" )")}) {
        GitParsers::parseBranches(edge);
        GitParsers::parseTags(edge);
        GitParsers::parseSubmodules(edge);
        GitParsers::parseStashes(edge);
        GitParsers::parseRemotes(edge);
    }
    EXPECT_TRUE(GitParsers::parseBranches({}).isEmpty());
    EXPECT_TRUE(GitParsers::parseRemotes({}).isEmpty());
}
