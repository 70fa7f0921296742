/*
 * Checks small value types for worktrees, bisect state, LFS status and review severities. The
 * tests build values in place and compare a derived string, an equality or a parsed result with a
 * literal, often from a table whose input is streamed into the failure message. No test changes
 * anything that another one reads, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include "Core/Models/WorktreeLFSBisectModels.h"

// The prefix is shortened only where the home folder ends at a separator or at the end of the
// path. With a home of /home/me, /home/me/src/app-wt becomes ~/src/app-wt, but /home/meother/x
// stays whole.
TEST(WorktreeItem, DisplayPathAbbreviatesTheHomeFolder) {
    const QString home = QDir::homePath();
    struct Case {
        QString path;
        QString expected;
    };
    for (const Case& c : {
             Case{home + "/src/app-wt", "~/src/app-wt"},
             Case{home, "~"},
             Case{home + "other/x", home + "other/x"},  // a sibling that shares the prefix
             Case{"/srv/repos/app", "/srv/repos/app"},
             Case{"", ""},
         }) {
        EXPECT_EQ(WorktreeItem{.path = c.path}.displayPath(), c.expected) << c.path.toStdString();
    }
}

// A trailing slash does not hide the last component, while the root, which has no component, comes
// back as / and not as an empty name.
TEST(WorktreeItem, FolderNameIsTheLastPathComponent) {
    struct Case {
        const char* path;
        const char* expected;
    };
    for (const Case& c : {
             Case{"/work/app-feature", "app-feature"},
             Case{"/work/app-feature/", "app-feature"},
             Case{"relative/wt", "wt"},
             Case{"wt", "wt"},
             Case{"/", "/"},
             Case{"", ""},
         }) {
        EXPECT_EQ(WorktreeItem{.path = c.path}.folderName(), c.expected) << c.path;
    }
}

TEST(WorktreeItem, IdentityIsThePathButEqualityCoversEveryField) {
    const WorktreeItem main{.path = "/w/a", .headSHA = "0123456789", .branch = "main", .isMain = true};
    WorktreeItem locked = main;
    locked.isLocked = true;
    EXPECT_EQ(main.id(), locked.id());
    EXPECT_NE(main, locked);
    // The short form is the first seven characters; a shorter value comes back unchanged, as the
    // empty one below does.
    EXPECT_EQ(main.shortSHA(), "0123456");
    EXPECT_EQ(WorktreeItem{}.shortSHA(), "");
    // Three values go in and two remain: the plain copy of main equals main, but locked stays
    // because the set compares whole values, not id().
    EXPECT_EQ((QSet<WorktreeItem>{main, locked, WorktreeItem(main)}.size()), 2);
}

TEST(BisectState, InactiveIsTheEmptyState) {
    const BisectState& inactive = BisectState::inactive();
    EXPECT_FALSE(inactive.isActive);
    EXPECT_EQ(inactive, (BisectState{false, "", "", {}, ""}));
    // Equal values must hash alike, or lookups in Qt's hash containers would miss them.
    EXPECT_EQ(qHash(inactive), qHash(BisectState{}));

    const BisectState ordered{.isActive = true, .currentSHA = "abc", .logLines = {"git bisect start", "# good: x"}};
    BisectState reordered = ordered;
    // The same lines in another order make a different state, so the log must be kept in order.
    std::swap(reordered.logLines[0], reordered.logLines[1]);
    EXPECT_NE(ordered, reordered);
    EXPECT_EQ(ordered.shortSHA(), "abc");
}

TEST(BisectState, TheCulpritIsTheFirstBadCommitLineOfTheLog) {
    struct Case { QStringList log; std::optional<BisectCulprit> culprit; };
    // The sha stands between the brackets and the subject is the trimmed rest, which drops the
    // carriage return. An empty subject is accepted, but an empty sha or a missing closing bracket
    // gives no culprit.
    const QList<Case> cases{
        {{}, std::nullopt},
        {{"git bisect start 'abc' 'def' '--'", "# bad: [abc] broke it"}, std::nullopt},
        {{"# bad: [abc] x", "# first bad commit: [abc1234] Break the build\r"},
         BisectCulprit{.sha = "abc1234", .subject = "Break the build"}},
        {{"# first bad commit: [abc] "}, BisectCulprit{.sha = "abc", .subject = ""}},
        {{"# first bad commit: []", "# first bad commit: [no close"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ((BisectState{.isActive = true, .logLines = c.log}.culprit()), c.culprit) << c.log.join(u'|').toStdString();
}

TEST(GitLFSStatus, UnavailableKnowsNothing) {
    const GitLFSStatus& unavailable = GitLFSStatus::unavailable();
    EXPECT_FALSE(unavailable.isInstalled);
    EXPECT_TRUE(unavailable.version.isEmpty());
    EXPECT_TRUE(unavailable.trackedPatterns.isEmpty());
    EXPECT_TRUE(unavailable.files.isEmpty());
    // Comparing addresses proves that both calls hand out the same object.
    EXPECT_EQ(&unavailable, &GitLFSStatus::unavailable());
}

TEST(GitLFSFile, IdentityIsThePath) {
    const GitLFSFile present{.oid = "abc", .isDownloaded = true, .path = "assets/a.bin", .sizeText = "1.2 MB"};
    GitLFSFile pointer = present;
    pointer.isDownloaded = false;
    EXPECT_EQ(present.id(), "assets/a.bin");
    EXPECT_EQ(present.id(), pointer.id());
    EXPECT_NE(present, pointer);
}

TEST(AICodeReviewFindingSeverity, RawValueRoundTrip) {
    using Severity = AICodeReviewFinding::Severity;
    for (const auto& [severity, raw] : {std::pair{Severity::critical, "Critical"}, std::pair{Severity::warning, "Warning"},
                                        std::pair{Severity::suggestion, "Suggestion"}}) {
        EXPECT_EQ(rawValue(severity), raw);
        EXPECT_EQ(aiCodeReviewFindingSeverityFromRawValue(QString(raw)), severity);
    }
    // Matching is exact, including case, and anything else gives no value instead of a default
    // severity.
    for (const char* rejected : {"warning", "WARNING", "Note", ""})
        EXPECT_FALSE(aiCodeReviewFindingSeverityFromRawValue(QString(rejected)).has_value()) << rejected;
}
