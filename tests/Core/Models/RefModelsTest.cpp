#include <gtest/gtest.h>

#include <QSet>

#include "Core/Models/RefModels.h"
#include "RawValueChecks.h"

TEST(StashEntry, RefNameCarriesTheWholeIndex) {
    EXPECT_EQ(StashEntry{.index = 0}.refName(), "stash@{0}");
    EXPECT_EQ(StashEntry{.index = 12}.refName(), "stash@{12}");
}

TEST(ReflogEntry, ShortShaIsTheFirstSevenCharacters) {
    EXPECT_EQ(ReflogEntry{.sha = "0123456789abcdef0123456789abcdef01234567"}.shortSHA(), "0123456");
    EXPECT_EQ(ReflogEntry{.sha = "abc"}.shortSHA(), "abc");
}

TEST(GitRemote, IdentityIsTheNameItWasBuiltWith) {
    const GitRemote remote("origin", "https://example.test/a.git", "git@example.test:a.git");
    EXPECT_EQ(remote.id(), "origin");

    const GitRemote same("origin", "https://example.test/a.git", "git@example.test:a.git");
    EXPECT_EQ(same, remote);
    EXPECT_EQ(qHash(same), qHash(remote));
    EXPECT_EQ(QSet<GitRemote>({remote, same}).size(), 1);

    GitRemote completed = remote;
    completed.pushURLs = QStringList{"https://example.test/push.git"};
    completed.name = "upstream";
    EXPECT_EQ(completed.id(), "origin");
    EXPECT_NE(completed, remote);
}

TEST(BlameLine, IdentityIsTheLineNumber) {
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const BlameLine line{7, "abc", "Ada", date, "Fix", "return 0;"};
    EXPECT_EQ(line.id(), 7);
    EXPECT_EQ((BlameLine{7, "abc", "Ada", date, "Fix", "return 0;"}), line);
    EXPECT_EQ(qHash(BlameLine{7, "abc", "Ada", date, "Fix", "return 0;"}), qHash(line));
    EXPECT_NE((BlameLine{7, "abc", "Grace", date, "Fix", "return 0;"}), line);
}

TEST(Branch, EqualityCoversCountsAndKeepsAbsentApartFromEmpty) {
    const Branch branch{.name = "feature/login", .isRemote = true, .remoteName = "origin", .ahead = 1};
    EXPECT_EQ(Branch(branch), branch);
    EXPECT_EQ(qHash(Branch(branch)), qHash(branch));

    Branch moreAhead = branch;
    moreAhead.ahead = 2;
    EXPECT_NE(moreAhead, branch);

    Branch emptyUpstream = branch;
    emptyUpstream.upstream = QString();
    EXPECT_NE(emptyUpstream, branch);
    EXPECT_NE(qHash(emptyUpstream), qHash(branch));
}

TEST(GitResetMode, FlagIsTheLowerCasedNameAsAnOption) {
    struct Case { GitResetMode mode; QString flag; };
    for (const Case& c : {Case{GitResetMode::soft, "--soft"}, Case{GitResetMode::mixed, "--mixed"},
                          Case{GitResetMode::hard, "--hard"}}) {
        EXPECT_EQ(flag(c.mode), c.flag);
    }
    RawValueChecks::expectExactRoundTrip<GitResetMode>(allGitResetModeCases(), gitResetModeFromRawValue);
    EXPECT_EQ(gitResetModeFromRawValue(u"Hard"), GitResetMode::hard);
    EXPECT_FALSE(gitResetModeFromRawValue(u"hard").has_value());
}

TEST(SubmoduleSyncState, RawValuesAreTheCaseNamesMatchedExactly) {
    const SubmoduleItem::SyncState all[] = {SubmoduleItem::SyncState::clean, SubmoduleItem::SyncState::modified,
                                            SubmoduleItem::SyncState::detached};
    RawValueChecks::expectExactRoundTrip<SubmoduleItem::SyncState>(all, submoduleSyncStateFromRawValue);
}

// A local branch reaches git by its plain name only where git reads that name as this branch alone; a name
// written like a ref ("refs/tags/v1", which git allows) goes in full even while no such ref exists.
TEST(Branch, RevisionIsThePlainNameOnlyWhereNothingElseCanBeReadFromIt) {
    struct Case {
        const char* name;
        const char* gitsShortName;
        const char* revision;
    };
    for (const Case& c : {Case{"feature", "feature", "feature"}, Case{"feature", "heads/feature", "refs/heads/feature"},
                          Case{"refs/tags/v1", "refs/tags/v1", "refs/heads/refs/tags/v1"},
                          Case{"refs/tags/v1", "heads/refs/tags/v1", "refs/heads/refs/tags/v1"}}) {
        const Branch branch{.name = c.name, .gitShortName = c.gitsShortName};
        EXPECT_EQ(branch.revision(), c.revision) << c.name << " / " << c.gitsShortName;
    }
}
