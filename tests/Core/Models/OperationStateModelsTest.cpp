#include <gtest/gtest.h>

#include <QSet>

#include "Core/Models/OperationStateModels.h"
#include "Core/Platform/StandardColors.h"

namespace {

ConflictBlock block(ConflictResolutionChoice choice, const QString& ours, const QString& theirs,
                    std::optional<QString> base = std::nullopt) {
    ConflictBlock result{.index = 1, .startLine = 3, .endLine = 9, .oursLabel = "HEAD", .theirsLabel = "feature",
                         .oursContent = ours, .baseContent = base, .theirsContent = theirs};
    result.choice = choice;
    return result;
}

}  // namespace

TEST(ConflictBlock, ResolvedTextFollowsTheChoice) {
    using enum ConflictResolutionChoice;
    struct Case {
        ConflictResolutionChoice choice;
        QString ours, theirs;
        std::optional<QString> base;
        QString expected;
    };
    const QString markers = "<<<<<<< HEAD\na\n=======\nb\n>>>>>>> feature";
    for (const Case& c : {
             Case{ours, "a", "b", std::nullopt, "a"},
             Case{theirs, "a", "b", std::nullopt, "b"},
             Case{both, "a\nx", "b", std::nullopt, "a\nx\nb"},
             // A side with no lines (the null string) adds no line; a side of one empty line adds it.
             Case{both, QString(), "b", std::nullopt, "b"},
             Case{both, "a", QString(), std::nullopt, "a"},
             Case{both, QString(), QString(), std::nullopt, QString()},
             Case{both, "", "b", std::nullopt, "\nb"},
             Case{both, "a", "", std::nullopt, "a\n"},
             Case{bothReverse, "a", "b", std::nullopt, "b\na"},
             Case{bothReverse, "a", QString(), std::nullopt, "a"},
             Case{bothReverse, "", "b", std::nullopt, "b\n"},
             Case{unresolved, QString(), "b", std::nullopt, "<<<<<<< HEAD\n=======\nb\n>>>>>>> feature"},
             Case{unresolved, "", "b", std::nullopt, "<<<<<<< HEAD\n\n=======\nb\n>>>>>>> feature"},
             Case{base, "a", "b", QString("o"), "o"},
             Case{base, "a", "b", std::nullopt, QString()},
             Case{custom, "a", "b", std::nullopt, "a"},  // untouched custom text is the current side
             Case{unresolved, "a", "b", std::nullopt, markers},
             Case{unresolved, "a", "b", QString("o"), markers},  // never the base section
         }) {
        const QString resolved = block(c.choice, c.ours, c.theirs, c.base).resolvedText();
        EXPECT_EQ(hasLines(resolved), hasLines(c.expected)) << rawValue(c.choice).toStdString();
        EXPECT_EQ(resolved, c.expected)
            << rawValue(c.choice).toStdString() << " / " << c.ours.toStdString() << " / " << c.theirs.toStdString();
    }
}

TEST(ConflictBlock, CustomTextIsTheUsersEdit) {
    ConflictBlock edited = block(ConflictResolutionChoice::custom, "a", "b");
    edited.customContent = "mine";
    EXPECT_EQ(edited.resolvedText(), "mine");
}

TEST(ConflictSegment, IdentityEqualityAndHashCoverCaseAndPayload) {
    using Segment = ConflictFileDocument::ConflictSegment;
    const ConflictBlock conflict = block(ConflictResolutionChoice::unresolved, "a", "b");
    const Segment common{Segment::Common{.source = "same"}};
    const Segment otherCommon{Segment::Common{.source = "same"}};
    const Segment conflictSegment{conflict};

    EXPECT_EQ(common.id(), std::get<Segment::Common>(common.content).id);
    EXPECT_EQ(conflictSegment.id(), conflict.id);
    EXPECT_NE(common, otherCommon);  // same text, different ids
    EXPECT_EQ(common, Segment(common));

    ConflictBlock changed = conflict;
    changed.choice = ConflictResolutionChoice::ours;
    EXPECT_NE(conflictSegment, Segment{changed});

    const QSet<Segment> segments{common, otherCommon, conflictSegment, Segment(common)};
    EXPECT_EQ(segments.size(), 3);
}

TEST(ConflictResolutionChoice, RawValuesAreTheDisplayTexts) {
    const QStringList expected{"Unresolved",           "Current (Ours)",         "Incoming (Theirs)",
                               "Both (Ours + Theirs)", "Both (Theirs + Ours)",   "Common Ancestor (Base)",
                               "Custom Edit"};
    ASSERT_EQ(allConflictResolutionChoices.size(), std::size_t(expected.size()));
    for (std::size_t i = 0; i < allConflictResolutionChoices.size(); ++i) {
        const auto choice = allConflictResolutionChoices[i];
        EXPECT_EQ(rawValue(choice), expected[qsizetype(i)]);
        EXPECT_EQ(conflictResolutionChoiceFromRawValue(rawValue(choice)), choice);
    }
    for (const char* rejected : {"ours", "current (ours)", "Current (Ours) ", ""})
        EXPECT_FALSE(conflictResolutionChoiceFromRawValue(QString(rejected)).has_value()) << rejected;
}

TEST(InteractiveRebaseAction, RawValuesLabelsAndTints) {
    using enum InteractiveRebaseAction;
    struct Case {
        InteractiveRebaseAction action;
        const char* raw;
        const char* label;
        QColor tint;
    };
    const Case cases[] = {
        {pick, "pick", "Pick", StandardColors::accent()},
        {reword, "reword", "Reword", QColor::fromRgbF(0.078f, 0.722f, 0.651f)},
        {squash, "squash", "Squash", QColor::fromRgbF(0.659f, 0.333f, 0.969f)},
        {fixup, "fixup", "Fixup", QColor::fromRgbF(0.388f, 0.4f, 0.945f)},
        {drop, "drop", "Drop", QColor::fromRgbF(0.96f, 0.42f, 0.341f)},
    };
    ASSERT_EQ(allInteractiveRebaseActions.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(allInteractiveRebaseActions[i], c.action) << c.raw;
        EXPECT_EQ(rawValue(c.action), c.raw);
        EXPECT_EQ(label(c.action), c.label);
        EXPECT_EQ(tint(c.action), c.tint) << c.raw;
        EXPECT_EQ(tint(c.action).alphaF(), 1.0f) << c.raw;
        EXPECT_EQ(interactiveRebaseActionFromRawValue(QString(c.raw)), c.action);
        EXPECT_FALSE(interactiveRebaseActionFromRawValue(QString(c.label)).has_value()) << c.label;
    }
}

TEST(InteractiveRebaseEntry, CustomMessageStartsAsTheSubject) {
    const InteractiveRebaseEntry plain{.sha = "0123456789abcdef", .originalSubject = "Fix it", .authorName = "A"};
    EXPECT_EQ(plain.customMessage, "Fix it");
    EXPECT_EQ(plain.shortSHA(), "0123456");

    const InteractiveRebaseEntry reworded{.sha = "abcde", .originalSubject = "Fix it", .authorName = "A",
                                          .action = InteractiveRebaseAction::reword, .customMessage = "Better"};
    EXPECT_EQ(reworded.customMessage, "Better");
    EXPECT_EQ(reworded.shortSHA(), "abcde");
}

TEST(RepositoryOperationState, Labels) {
    using enum RepositoryOperationState;
    EXPECT_EQ(label(normal), "");
    EXPECT_EQ(label(merging), "Merge in Progress");
    EXPECT_EQ(label(rebasing), "Rebase in Progress");
    EXPECT_EQ(label(cherryPicking), "Cherry-Pick in Progress");
    EXPECT_EQ(label(reverting), "Revert in Progress");
}
