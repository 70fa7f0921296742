#include <gtest/gtest.h>

#include "Core/Models/TransferOperationState.h"

namespace {

GitTransferOperationState transferAfter(const QStringList& lines) {
    GitTransferOperationState state{.title = "Fetch", .commandSummary = "git fetch --all --prune --progress"};
    for (const QString& line : lines) state.ingestProgressLine(line);
    return state;
}

}  // namespace

TEST(TransferOperationState, BlankLineChangesNothing) {
    GitTransferOperationState state = transferAfter({"Receiving objects:  45% (9/20)"});
    const GitTransferOperationState before = state;
    for (const QString& blank : {QString(), QString("   "), QString("\t\r\n")}) {
        state.ingestProgressLine(blank);
        EXPECT_EQ(state, before) << blank.toStdString();
    }
}

TEST(TransferOperationState, ReadsTheFirstPercentageBetweenZeroAndHundred) {
    struct Case {
        const char* line;
        std::optional<double> fraction;  // starting from 0.5
    };
    for (const Case& c : {
             Case{"Receiving objects: 100% (10/10), done.", 1.0},
             Case{"Resolving deltas: 0% (0/3)", 0.0},
             Case{"Counting objects: 40% (2/5), 7% other", 0.4},
             Case{"Compressing objects: 007%", 0.07},
             Case{"100%", 1.0},
             Case{"Writing objects: 1234% (1/1)", 0.5},  // no boundary before the last three digits
             Case{"Writing objects: 250% (1/1)", 0.5},   // matches, but above 100
             Case{"Writing objects: 250% then 30%", 0.5},  // only the first match counts
             Case{"Writing objects: 1234% then 30%", 0.3}, // a non-match does not end the search
             Case{"version2% x", 0.5},                   // the digits continue a word
             Case{"under_12% x", 0.5},                   // "_" is a word character
             Case{"(12%)", 0.12},
             Case{"Unpacking objects: ٤٥%", 0.5},        // other digits match but do not read as a number
             Case{"remote: Enumerating objects: 5, done.", 0.5},
         }) {
        GitTransferOperationState state{.progressFraction = 0.5};
        state.ingestProgressLine(QString::fromUtf8(c.line));
        ASSERT_TRUE(state.progressFraction.has_value()) << c.line;
        EXPECT_DOUBLE_EQ(*state.progressFraction, *c.fraction) << c.line;
        EXPECT_EQ(state.phaseText, QString::fromUtf8(c.line).trimmed()) << c.line;
    }
}

TEST(TransferOperationState, FractionStaysAbsentUntilAPercentageIsSeen) {
    const GitTransferOperationState state = transferAfter({"Connecting to remote…", "From example.org:repo"});
    EXPECT_FALSE(state.progressFraction.has_value());
    EXPECT_EQ(state.phaseText, "From example.org:repo");
}

TEST(TransferOperationState, FoldsPercentageUpdatesOfOnePhase) {
    struct Case {
        const char* name;
        QStringList lines;
        QStringList expectedLog;
    };
    const Case cases[] = {
        {"same phase updates",
         {"Receiving objects:  45% (9/20)", "Receiving objects:  46% (10/20)", "  Receiving objects: 100% (20/20), done.\r"},
         {"Receiving objects: 100% (20/20), done."}},
        {"key is the text before the first colon",
         {"remote: Counting objects: 100% (5/5), done.", "remote: Compressing objects: 10% (1/10)"},
         {"remote: Compressing objects: 10% (1/10)"}},
        {"earlier line without a percentage",
         {"remote: Enumerating objects: 5, done.", "remote: Counting objects: 20% (1/5)"},
         {"remote: Enumerating objects: 5, done.", "remote: Counting objects: 20% (1/5)"}},
        {"new line without a percentage",
         {"remote: Counting objects: 20% (1/5)", "remote: Total 5 (delta 0)"},
         {"remote: Counting objects: 20% (1/5)", "remote: Total 5 (delta 0)"}},
        {"different phases",
         {"Receiving objects: 100% (3/3)", "Resolving deltas: 0% (0/1)"},
         {"Receiving objects: 100% (3/3)", "Resolving deltas: 0% (0/1)"}},
        {"a line without a colon is always appended",
         {"50% done", "50% done"},
         {"50% done", "50% done"}},
        {"key must be followed by a colon in the last line",
         {"Receiving objects 10%", "Receiving: 20%"},
         {"Receiving objects 10%", "Receiving: 20%"}},
        {"leading colons are skipped to find the key",
         {"x: 10%", "::x: 20%"},
         {"::x: 20%"}},
        {"a line of colons has no key",
         {":: 10%", ":: 20%"},
         {":: 10%", ":: 20%"}},
    };
    for (const Case& c : cases) {
        const GitTransferOperationState state = transferAfter(c.lines);
        EXPECT_EQ(state.logLines, c.expectedLog) << c.name;
        EXPECT_EQ(state.phaseText, c.lines.last().trimmed()) << c.name;
    }
}

TEST(TransferOperationState, KeepsTheNewestFourHundredLines) {
    GitTransferOperationState state;
    for (int n = 1; n <= 401; ++n) state.ingestProgressLine(QString("line %1").arg(n));
    ASSERT_EQ(state.logLines.size(), 400);
    EXPECT_EQ(state.logLines.first(), "line 2");
    EXPECT_EQ(state.logLines.last(), "line 401");
}

TEST(TransferOperationState, MasksCredentialsInKeptLines) {
    const GitTransferOperationState state =
        transferAfter({"fatal: unable to access 'https://alice:s3cret@example.com/repo.git/': 403"});
    EXPECT_EQ(state.phaseText, "fatal: unable to access 'https://***@example.com/repo.git/': 403");
    EXPECT_EQ(state.logLines, QStringList{state.phaseText});
}

TEST(TransferOperationState, IngestionLeavesTheOwnersFieldsAlone) {
    GitTransferOperationState state{.status = GitTransferOperationState::Status::failed,
                                    .errorMessage = "boom",
                                    .completedAt = QDateTime::currentDateTimeUtc()};
    const GitTransferOperationState before = state;
    state.ingestProgressLine("Receiving objects: 10% (1/10)");
    EXPECT_EQ(state.status, before.status);
    EXPECT_EQ(state.errorMessage, before.errorMessage);
    EXPECT_EQ(state.completedAt, before.completedAt);
    EXPECT_EQ(state.id, before.id);
}
