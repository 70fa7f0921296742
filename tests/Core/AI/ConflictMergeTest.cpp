#include "ModelPathFixture.h"

#include <optional>

TEST(OfflineConflictMerge, TakesTheSideThatAloneChangedElseUnitesTheLines) {
    const QString union0 = QStringLiteral(
        "Local 3-way merge kept Ours after deduplicating overlapping lines. Review before saving.");
    const auto unionOf = [](int added) {
        return QStringLiteral("Local 3-way merge combined Ours with %1 unique addition(s) from Theirs. Configure "
                              "OpenAI/Ollama in Settings for LLM semantic merging.")
            .arg(added);
    };
    struct Case {
        const char* name;
        std::optional<QString> base;
        QString ours;
        QString theirs;
        QString merged;
        QString rationale;
    };
    const Case cases[] = {
        {"same change but a line break", std::nullopt, "a\nb\n", "a\nb", "a\nb\n",
         "Both sides made the exact same change \u2014 deduplicated cleanly."},
        {"ours empty without a base", std::nullopt, "", "new", "new",
         "Current block is empty \u2014 kept Incoming additions."},
        {"ours empty, an empty base", QString(), "", "new", "new",
         "Current side matches Base (:1) \u2014 fast-forwarded to Incoming changes."},
        {"theirs deleted the lines", "old", "old", "", "",
         "Current side matches Base (:1) \u2014 fast-forwarded to Incoming changes."},
        {"theirs kept the base", "old", "mine", "old", "mine",
         "Incoming side matches Base (:1) \u2014 preserved Current changes."},
        {"theirs empty", "x", "mine", " \n", "mine", "Incoming block is empty \u2014 kept Current additions."},
        {"one new line", "x", "a\nb", "b\nc", "a\nb\nc", unionOf(1)},
        {"a base line is never added back", "x", "a", "a\nx", "a", union0},
        {"a repeated or blank line once, indentation counts", "x", "a", "n\n\n \nn\n  a", "a\nn\n  a", unionOf(2)},
        {"carriage returns stay", "x\r", "a\r\nb\r", "b\r\nc\r", "a\r\nb\r\nc\r", unionOf(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = AICommitMessageService::resolveConflictLocally(c.base, c.ours, c.theirs);
        EXPECT_EQ(result.mergedCode, c.merged);
        EXPECT_EQ(result.rationale, c.rationale);
        EXPECT_FALSE(result.usedLLM);
    }
}

TEST_F(ModelPathTest, ConflictMergeSendsTheThreeSidesAndReadsTheProposal) {
    reply(QStringLiteral("Sure! ") + R"({"mergedCode":"<<<<<<< still\nx","extra":true})" + QStringLiteral(" Done."));
    const auto result = service.resolveConflictBlock(QStringLiteral("src/a.c"), std::nullopt, QStringLiteral("ours"),
                                                     QStringLiteral("theirs"), QStringLiteral("HEAD"),
                                                     QStringLiteral("topic"), ollama());
    EXPECT_EQ(result, (AIConflictResolutionResult{"<<<<<<< still\nx", "Synthesized 3-way merge via coder.", true}));
    const auto [system, user] = messages();
    EXPECT_TRUE(system.startsWith(QStringLiteral(
        "You are an expert software engineer resolving a 3-way Git merge conflict in file 'src/a.c'.\n")));
    EXPECT_EQ(user, QStringLiteral("=== COMMON ANCESTOR (:1 Base) ===\n(unavailable)\n\n=== CURRENT (:2 HEAD) ===\n"
                                   "ours\n\n=== INCOMING (:3 topic) ===\ntheirs"));

    const auto offline = AICommitMessageService::resolveConflictLocally(QStringLiteral("b"), "o", "t");
    for (const auto& response : {FakeHttpServer::Response::json(chatReply(R"({"rationale":"r"})")),
                                 FakeHttpServer::Response::json(chatReply(R"({"mergedCode":"m","rationale":3})")),
                                 FakeHttpServer::Response::json("{}", 500)}) {
        server.enqueue(response);
        EXPECT_EQ(service.resolveConflictBlock("f", QStringLiteral("b"), "o", "t", "H", "T", ollama()), offline);
    }
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        const qsizetype before = server.requests().size();
        reply(R"({"mergedCode":"m","rationale":null})");
        const auto proposal = service.resolveConflictBlock("f", std::nullopt, "o", "t", "H", "T", road.settings);
        EXPECT_EQ(server.requests().size(), before + (road.asked ? 1 : 0));
        EXPECT_EQ(proposal.usedLLM, road.asked);
    }
}
