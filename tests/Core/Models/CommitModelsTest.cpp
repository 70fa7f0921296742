/*
 * Checks the commit types: the short texts derived from a commit, equality including its graph
 * layout, and the conversions between enumerations and their stored or git-given texts.
 * Conversions come in two kinds, a strict one that returns an empty optional for unknown text and,
 * for signatures, a lenient one that falls back to unsigned. The strict ones share the round-trip
 * helper from RawValueChecks.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Core/Models/CommitModels.h"
#include "RawValueChecks.h"
#include "support/DrawnGraphRow.h"

// A hash shorter than seven characters is returned whole, without padding, as "abcde" shows.
TEST(Commit, ShortShaIsTheFirstSevenCharacters) {
    struct Case { QString sha; QString shortSHA; };
    const Case cases[] = {
        {"0123456789abcdef0123456789abcdef01234567", "0123456"},
        {"abcdefg", "abcdefg"},
        {"abcde", "abcde"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Commit{.sha = c.sha}.shortSHA(), c.shortSHA) << c.sha.toStdString();
    }
}

// Words are separated by spaces, and runs of spaces make no empty words. A tab does not separate,
// so "alpha\tbeta" is one word and gives "A". Names without a word give "?". Characters are
// counted as a reader sees them: taking single UTF-16 units would split the emoji sequence and
// lose the accent.
TEST(Commit, AuthorInitialsTakeTheFirstCharacterOfTheFirstTwoWords) {
    struct Case { QString name; QString initials; };
    const Case cases[] = {
        {"alpha beta", "AB"},
        {"alpha beta gamma", "AB"},
        {"alpha", "A"},
        {"alpha  beta", "AB"},
        {"  alpha beta ", "AB"},
        {"alpha\tbeta", "A"},
        {"", "?"},
        {"   ", "?"},
        {QString::fromUtf8("łukasz żak"), QString::fromUtf8("ŁŻ")},
        // A letter with a combining accent, and an emoji sequence, are one character each.
        {QString::fromUtf8("e\u0301mile zola"), QString::fromUtf8("E\u0301Z")},
        {QString::fromUtf8("\U0001F469\u200D\U0001F4BB dev"), QString::fromUtf8("\U0001F469\u200D\U0001F4BBD")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Commit{.authorName = c.name}.authorInitials(), c.initials) << c.name.toStdString();
    }
}

TEST(Commit, EqualityCoversIdentityAndTheWholeGraph) {
    const Commit commit{.sha = "abc", .graph = {.lane = 1, .colorIndex = 4, .maxLane = 2},
                        .refBadges = {CommitRefBadge{.name = "HEAD", .kind = CommitRefBadge::Kind::head}}};
    // A copy keeps the id of its source, which is why it is equal, hashes alike and adds no second
    // entry to the set.
    const Commit copy = commit;
    EXPECT_EQ(copy, commit);
    EXPECT_EQ(qHash(copy), qHash(commit));
    EXPECT_EQ(QSet<Commit>({commit, copy}).size(), 1);
    EXPECT_EQ(commit.colorIndex(), 4);

    Commit otherMaxLane = commit;
    // The lane and the colour are unchanged, so the difference must come from maxLane, which
    // equality therefore has to include.
    otherMaxLane.graph.maxLane = 3;
    EXPECT_NE(otherMaxLane, commit);

    Commit otherId = commit;
    // With all other fields alike, a new id alone makes two commits unequal.
    otherId.id = QUuid::createUuid();
    EXPECT_NE(otherId, commit);
}

TEST(CommitGraphLayout, EmptyIsTheZeroLayoutSharedByEveryCaller) {
    const CommitGraphLayout built{.lane = 0, .colorIndex = 0, .maxLane = 0};
    EXPECT_EQ(CommitGraphLayout::empty(), built);
    // The same address on both calls shows one shared object, so asking for the empty layout
    // builds nothing new.
    EXPECT_EQ(&CommitGraphLayout::empty(), &CommitGraphLayout::empty());
    EXPECT_EQ(Commit{}.graph, CommitGraphLayout::empty());
    CommitGraphLayout withAnEdge;
    drawEdges(withAnEdge, {GraphEdge{0, 0, 0}});
    EXPECT_NE(CommitGraphLayout::empty(), withAnEdge);
    // Drawing an empty list of edges must leave a layout equal to one that was never drawn on.
    CommitGraphLayout noEdgesDrawn;
    drawEdges(noEdgesDrawn, {});
    EXPECT_EQ(CommitGraphLayout::empty(), noEdgesDrawn) << "what is drawn decides, not where it is kept";
}

// Surrounding spaces and line ends are trimmed before the letter is read, so "E\r\n" means a
// missing key. What remains must be exactly one known upper-case letter: "g" and "GG" are both
// taken as unsigned.
TEST(CommitSignatureStatus, ReadsGitsLetterAndFallsBackToUnsigned) {
    struct Case { QString code; CommitSignatureStatus status; };
    const Case cases[] = {
        {"G\n", CommitSignatureStatus::valid},
        {" U ", CommitSignatureStatus::unknownValidity},
        {"X", CommitSignatureStatus::expiredSignature},
        {"E\r\n", CommitSignatureStatus::missingKey},
        {"g", CommitSignatureStatus::none},
        {"", CommitSignatureStatus::none},
        {"Z", CommitSignatureStatus::none},
        {"GG", CommitSignatureStatus::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commitSignatureStatusFromGitCode(c.code), c.status) << c.code.toStdString();
    }
    // The strict conversion returns nothing for the same "g" that the lenient one above turns into
    // unsigned.
    EXPECT_FALSE(commitSignatureStatusFromRawValue(u"g").has_value());
}

TEST(CommitSignatureStatus, RawValuesAreGitsLettersMatchedExactly) {
    const CommitSignatureStatus all[] = {
        CommitSignatureStatus::none,       CommitSignatureStatus::valid,
        CommitSignatureStatus::bad,        CommitSignatureStatus::unknownValidity,
        CommitSignatureStatus::expiredSignature, CommitSignatureStatus::expiredKey,
        CommitSignatureStatus::revokedKey, CommitSignatureStatus::missingKey,
    };
    RawValueChecks::expectExactRoundTrip<CommitSignatureStatus>(all, commitSignatureStatusFromRawValue);
    for (const CommitSignatureStatus status : all) {
        SCOPED_TRACE(rawValue(status).toStdString());
        // Each status except none counts as signed, including bad or expired ones, while just one
        // status counts as verified. Code that needs a good signature must therefore ask
        // isVerified.
        EXPECT_EQ(isSigned(status), status != CommitSignatureStatus::none);
        EXPECT_EQ(isVerified(status), status == CommitSignatureStatus::valid);
        EXPECT_FALSE(label(status).isEmpty());
    }
    EXPECT_EQ(label(CommitSignatureStatus::missingKey), "Unknown Key");
}

TEST(HistorySearchMode, RawValuesAreTheMenuTextsMatchedExactly) {
    RawValueChecks::expectExactRoundTrip<HistorySearchMode>(allHistorySearchModeCases(),
                                                            historySearchModeFromRawValue);
    EXPECT_EQ(historySearchModeFromRawValue(u"Code (-S)"), HistorySearchMode::pickaxeCode);
    // The enumerator's name is not accepted in place of the menu text, so renaming a menu entry
    // also changes which texts can be read back.
    EXPECT_FALSE(historySearchModeFromRawValue(u"pickaxeCode").has_value());
}
