/*
 * Checks reviewDiff(), which has a model audit a diff and falls back to the offline scan when that
 * can't be used. The tests queue a model reply, run the review, then compare the request sent and
 * the findings returned. usedLLM tells which of the two produced the result, and
 * runLocalStaticReview() on the same diff supplies the expected offline values. The server, the
 * queued replies and the settings come from the shared ModelPathTest fixture.
 */
#include "ModelPathFixture.h"

namespace {


const QString diff = QStringLiteral("--- a/a.js\n+++ b/a.js\n@@ -1 +1 @@\n-old\n+console.log(x)\n");

} // namespace

TEST_F(ModelPathTest, ReviewAsksTheModelOnlyWhenItIsUsable) {
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        // All roads share one server, so each is judged by how far the request count grows: by 1
        // when the model is asked, otherwise by 0.
        const qsizetype before = server.requests().size();
        reply(R"({"summary":"Looks fine.","findings":[]})");
        const AICodeReviewResult result = service.reviewDiff(diff, QStringLiteral("main"), road.settings);
        EXPECT_EQ(server.requests().size(), before + (road.asked ? 1 : 0));
        EXPECT_EQ(result.usedLLM, road.asked);
        EXPECT_EQ(result.summary, road.asked ? QStringLiteral("Looks fine.")
                                             : AICommitMessageService::runLocalStaticReview(diff).summary);
    }
}

TEST_F(ModelPathTest, ReviewSendsTheBranchAndTheDiffCutToItsLimit) {
    reply(R"({"summary":"s","findings":[]})");
    // The added 20,000 letters push the diff past the limit of 14,000, so the cut is exercised.
    // The user message must be the plain beginning of the diff, with no note added.
    const QString longDiff = diff + QString(20'000, u'x');
    service.reviewDiff(longDiff, QStringLiteral("it's-mine"), ollama());
    const auto [system, user] = messages();
    EXPECT_TRUE(system.startsWith(QStringLiteral(
        "You are a senior code reviewer auditing a pre-commit Git diff on branch 'it's-mine'.\nReturn STRICT JSON")));
    EXPECT_TRUE(system.endsWith(QStringLiteral("Keep findings concise (max 8).")));
    EXPECT_EQ(user, longDiff.left(14'000));
    EXPECT_TRUE(server.requests().first().header("authorization").isEmpty()) << "no key, no header";
}

TEST_F(ModelPathTest, ReviewReadsTheModelsFindingsAsGiven) {
    // The JSON sits between prose and code fences, so the service has to find it inside the reply
    // text.
    reply(QStringLiteral("Here is my audit:\n```json\n") +
          R"({"summary":"","findings":[)"
          R"({"severity":"critical","file":"a.js","title":"Leak","detail":"Remove it"},)"
          R"({"severity":"WARNING","title":"No file","detail":"d"},)"
          R"({"severity":"warning ","file":null,"title":"Trailing blank","detail":"d"},)"
          R"({"severity":"High","file":"","title":"Unknown word","detail":"d","extra":1}]})" +
          QStringLiteral("\n```"));
    const AICodeReviewResult result = service.reviewDiff(diff, QStringLiteral("main"), ollama());
    EXPECT_TRUE(result.usedLLM);
    EXPECT_EQ(result.summary, QString()) << "an empty summary stays empty";
    ASSERT_EQ(result.findings.size(), 4);
    // Severity ignores letter case but isn't trimmed: "WARNING" is a warning, while "warning " and
    // the unknown "High" become suggestions. A missing or null file turns into "Working Copy", but
    // an empty one stays empty.
    const QList<QPair<AICodeReviewFinding::Severity, QString>> expected{{AICodeReviewFinding::Severity::critical, "a.js"},
                                                  {AICodeReviewFinding::Severity::warning, "Working Copy"},
                                                  {AICodeReviewFinding::Severity::suggestion, "Working Copy"},
                                                  {AICodeReviewFinding::Severity::suggestion, ""}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.findings[i].severity, expected[i].first) << i;
        EXPECT_EQ(result.findings[i].file, expected[i].second) << i;
    }
    EXPECT_NE(result.findings[0].id, result.findings[1].id);

    QString many = QStringLiteral(R"({"summary":"s","findings":[)");
    // Builds 12 findings, more than the 8 the prompt asks for, to show that the surplus is kept.
    // The comma goes before each item except the first, which keeps the JSON valid.
    for (int i = 0; i < 12; ++i)
        many += QStringLiteral(R"(%1{"severity":"Suggestion","title":"t%2","detail":"d"})").arg(i ? "," : "").arg(i);
    reply(many + "]}");
    EXPECT_EQ(service.reviewDiff(diff, QStringLiteral("main"), ollama()).findings.size(), 12) << "no cap on the model";
}

TEST_F(ModelPathTest, ReviewFallsBackToTheOfflineScanWhenTheReplyIsNotTheAudit) {
    const AICodeReviewResult offline = AICommitMessageService::runLocalStaticReview(diff);
    // One unusable part rejects the whole audit: braces in the wrong order, no text, no findings
    // list, a finding without title and detail, or a summary that is a number. The last body
    // stands for a server error.
    for (const QByteArray& body :
         {chatReply(R"(} then {)"), chatReply(""),
          chatReply(R"({"summary":"s"})"), chatReply(R"({"summary":"s","findings":[{"severity":"Warning"}]})"),
          chatReply(R"({"summary":1,"findings":[]})"), QByteArray(R"({"error":"busy"})")}) {
        SCOPED_TRACE(body.toStdString());
        // The raw error body is sent with status 503. The others come from chatReply(), don't
        // start with that text and go out as 200, so there the content alone must cause the
        // fallback.
        server.enqueue(FakeHttpServer::Response::json(body, body.startsWith(R"({"error")") ? 503 : 200));
        const AICodeReviewResult result = service.reviewDiff(diff, QStringLiteral("main"), ollama());
        EXPECT_FALSE(result.usedLLM);
        EXPECT_EQ(result.summary, offline.summary);
        EXPECT_EQ(result.findings.size(), offline.findings.size());
    }
}
