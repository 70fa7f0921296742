/*
 * Runs the pre-commit review of the store from start to finished result, both with the local
 * analyzer and with a fake HTTP server standing for the model. The fixture commits app.js, each
 * test then shapes the working copy and refreshes the store, and the review reads its diff from
 * there. A run ends with either a result or a failure text, and the tests check which one is set.
 * The last test overlaps two runs to show that only the newer one counts.
 */
#include "AISettingsTestSupport.h"
#include "Core/AI/ChatReplies.h"
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class AIReviewTest : public AIStoreActionTest {
protected:
    void SetUp() override {
        AIStoreActionTest::SetUp();
        repo.commitFile("app.js", "start\n", "Start");
    }

    // Starts a review and waits for its end; the sheet opened at once into its progress view.
    void review() {
        // These checks run straight after the call, before the wait below, so they see the state
        // the call itself sets: sheet open, running, no result yet.
        store->runPreCommitAIReview();
        EXPECT_TRUE(store->isAIReviewSheetPresented());
        EXPECT_TRUE(store->isRunningAIReview());
        EXPECT_FALSE(store->aiReviewResult());
        ASSERT_TRUE(waitFor([&] { return !store->isRunningAIReview(); }));
    }
};

} // namespace

TEST_F(AIReviewTest, ReviewsTheStagedChangesOfflineWithoutAModel) {
    // This edit stays unstaged. Its console.log must not turn up as a finding, since staged
    // changes are present and take precedence.
    repo.writeFile("app.js", "start\nconsole.log(x)\n");
    repo.writeFile("staged.js", "// TODO staged\n");
    repo.stage({"staged.js"});
    refreshAndWait(*store);

    review();
    ASSERT_TRUE(store->aiReviewResult());
    const AICodeReviewResult& result = *store->aiReviewResult();
    EXPECT_FALSE(result.usedLLM);
    ASSERT_EQ(result.findings.size(), 1) << "the staged diff only";
    EXPECT_EQ(result.findings.first().file, "staged.js");
    // staged.js is a new file of one line, hence +1/-0; counting app.js as well would give +2.
    EXPECT_EQ(result.summary, "Found 1 item(s) across +1/-0 lines via local static analyzer.");
    EXPECT_FALSE(store->aiReviewFailure());
}

TEST_F(AIReviewTest, NothingToReviewIsSaidWithoutAskingTheModel) {
    FakeHttpServer server;
    // With a model configured, the empty request list at the end shows that the review stopped
    // before asking it.
    useOllamaAt(server.url(QStringLiteral("/v1/chat/completions")).toString());
    // Git leaves an untracked file out of its diff, so there is no text to review although the
    // working copy is not empty.
    repo.writeFile("untracked.js", "print(x)\n");
    refreshAndWait(*store);

    review();
    ASSERT_TRUE(store->aiReviewResult());
    EXPECT_EQ(store->aiReviewResult()->summary, "Working copy has no textual diff to review.");
    EXPECT_TRUE(store->aiReviewResult()->findings.isEmpty());
    EXPECT_FALSE(store->aiReviewResult()->usedLLM);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AIReviewTest, ADiffGitCannotProduceIsShownAsGitsErrorNeverAsAClean) {
    repo.writeFile("app.js", "changed\n");
    refreshAndWait(*store);
    // Broken only after the refresh, so it is the review's own diff that meets the unreadable
    // index.
    repo.writeFile(".git/index", "not an index");

    review();
    EXPECT_FALSE(store->aiReviewResult());
    ASSERT_TRUE(store->aiReviewFailure());
    EXPECT_TRUE(store->aiReviewFailure()->contains(QStringLiteral("index"))) << store->aiReviewFailure()->toStdString();
}

TEST_F(AIReviewTest, WithoutARepositoryNothingOpens) {
    store->setActiveRepositoryID(std::nullopt);
    store->runPreCommitAIReview();
    EXPECT_FALSE(store->isAIReviewSheetPresented());
    EXPECT_FALSE(store->isRunningAIReview());
}

TEST_F(AIReviewTest, TheModelAuditsTheBranchAndAnOlderAuditThatEndsLaterIsDropped) {
    FakeHttpServer server;
    // The replies are queued in order: the first request gets "older" after 800 ms, the second
    // gets "newer" at once.
    server.enqueue({.status = 200,
                    .headers = {{"Content-Type", "application/json"}},
                    .body = chatReply(R"({"summary":"older","findings":[]})"),
                    .delay = std::chrono::milliseconds(800)});
    server.enqueue(FakeHttpServer::Response::json(chatReply(R"({"summary":"newer","findings":[]})")));
    useOllamaAt(server.url(QStringLiteral("/v1/chat/completions")).toString());
    repo.writeFile("app.js", "changed\n");
    refreshAndWait(*store);

    store->runPreCommitAIReview();
    // The first request must have reached the server before the second review starts, or the two
    // could swap replies.
    ASSERT_TRUE(waitFor([&] { return !server.requests().isEmpty(); }));
    review();
    ASSERT_TRUE(store->aiReviewResult());
    EXPECT_EQ(store->aiReviewResult()->summary, "newer");
    EXPECT_TRUE(store->aiReviewResult()->usedLLM);

    // The condition is never true, so this waits the full 1200 ms, longer than the 800 ms delay of
    // the older reply.
    waitFor([] { return false; }, std::chrono::milliseconds(1200));  // the older audit arrives meanwhile
    EXPECT_EQ(store->aiReviewResult()->summary, "newer");
    const QJsonArray messages =
        QJsonDocument::fromJson(server.requests().first().body).object().value("messages").toArray();
    EXPECT_TRUE(messages[0].toObject().value("content").toString().contains(QStringLiteral("on branch 'main'")));
}
