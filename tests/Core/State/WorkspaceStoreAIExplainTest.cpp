/*
 * Checks how the store explains commits, working copy changes and pull or merge requests in a
 * sheet, offline or through a fake chat server. Starting an explanation opens the sheet in a busy
 * state; it ends with either a result or a failure text, and a new start discards the previous
 * outcome. Several tests compare the patch or file counts used, so that an explanation describes
 * exactly its own change.
 */
#include "AISettingsTestSupport.h"
#include "Core/AI/ChatReplies.h"
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Extends the base fixture with a checked way to run one explanation and a reader for the prompt a
// server received.
class AIExplainTest : public AIStoreActionTest {
protected:

    // Runs `start` and waits for the explanation; the sheet opened at once, busy, without an old result.
    AIExplainResult explain(const std::function<void()>& start) {
        // The three checks after this call run before the event loop does, so the start itself
        // must open the sheet, set the busy state and drop the old result.
        start();
        EXPECT_TRUE(store->isAIExplainSheetPresented());
        EXPECT_TRUE(store->isLoadingAIExplain());
        EXPECT_FALSE(store->aiExplainResult());
        EXPECT_TRUE(waitFor([&] { return !store->isLoadingAIExplain(); }));
        // After a failure or a timeout this is an empty result, so the caller's comparisons fail
        // without dereferencing an empty optional. A test that expects a failure must therefore
        // read the store directly.
        return store->aiExplainResult().value_or(AIExplainResult{});
    }

    // The user message the model was sent: title, metadata and diff.
    static QString userMessage(const FakeHttpServer& server, qsizetype index) {
        // Message 0 is the system prompt and message 1 the user's. An index without a request
        // gives an empty string, because both the list's value() and reading a missing JSON
        // element fall back to defaults.
        const QJsonArray messages =
            QJsonDocument::fromJson(server.requests().value(index).body).object().value("messages").toArray();
        return messages[1].toObject().value("content").toString();
    }
};

} // namespace

TEST_F(AIExplainTest, ExplainsACommitFromItsPatch) {
    repo.commitFile("src/app/main.c", "int main() {}\n", "Add the entry point");
    refreshAndWait(*store);
    const Commit commit = active().commits.first();

    const AIExplainResult result = explain([&] { store->explainCommit(commit.sha); });
    EXPECT_EQ(result.title, "Add the entry point");
    // No provider is configured, so the explanation is built offline from the patch;
    // src/app/main.c gives the area src/app.
    EXPECT_FALSE(result.usedLLM);
    EXPECT_EQ(result.affectedAreas, QStringList{"src/app"});
    // Only the start of the summary is compared; what follows " on " is left open.
    EXPECT_TRUE(result.summary.startsWith(QStringLiteral("Commit ") + commit.sha.left(7) + " by " +
                                          commit.authorName + " on "))
        << result.summary.toStdString();
}

TEST_F(AIExplainTest, AMergeIsExplainedByWhatItBroughtToItsFirstParent) {
    repo.commitFile("base.txt", "base\n", "Base");
    repo.createBranch("side");
    repo.checkout("side");
    repo.commitFile("src/side/feature.c", "int feature;\n", "Side");
    repo.checkout("main");
    // This commit makes the branches diverge. Compared with its first parent the merge adds only
    // src/side/feature.c, one line, while a comparison with the second parent would report
    // src/main instead.
    repo.commitFile("src/main/other.c", "int other;\n", "Main");
    repo.git({"merge", "--no-ff", "-m", "Merge side", "side"});
    refreshAndWait(*store);

    const AIExplainResult result = explain([&] { store->explainCommit(repo.head()); });
    EXPECT_EQ(result.title, "Merge side");
    EXPECT_EQ(result.affectedAreas, QStringList{"src/side"});
    EXPECT_EQ(result.keyChanges.value(0), "Touches 1 file(s) with +1 additions and -0 deletions.");
    EXPECT_FALSE(store->aiExplainFailure());
}

TEST_F(AIExplainTest, AChangeThatCannotBeReadIsAFailureInTheSheetNotAnEmptyExplanation) {
    repo.commitFile("a.txt", "one\n", "Start");
    refreshAndWait(*store);
    struct Case {
        const char* name;
        std::function<void()> start;
        QString failureHas;
    };
    // The unreadable index must come last, since it stays broken until the loop is over.
    const QList<Case> cases{
        {"an unknown commit", [&] { store->explainCommit(QString(40, u'0')); }, QString(40, u'0')},
        {"an unreadable index",
         [&] {
             repo.writeFile(".git/index", "not an index");
             store->explainWorkingCopyDiff();
         },
         "index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Started directly and not through explain(), which would turn the missing result into an
        // empty one.
        c.start();
        EXPECT_TRUE(store->isAIExplainSheetPresented());
        ASSERT_TRUE(waitFor([&] { return !store->isLoadingAIExplain(); }));
        EXPECT_FALSE(store->aiExplainResult()) << "no explanation of an empty change";
        ASSERT_TRUE(store->aiExplainFailure());
        EXPECT_TRUE(store->aiExplainFailure()->contains(c.failureHas)) << store->aiExplainFailure()->toStdString();
    }

    // The next explanation starts without the old failure.
    repo.removeFile(".git/index");
    // Rebuilds the index from HEAD after the unreadable one was deleted.
    repo.git({"reset", "-q"});
    explain([&] { store->explainCommit(repo.head()); });
    EXPECT_FALSE(store->aiExplainFailure());
}

TEST_F(AIExplainTest, ExplainsTheStagedThenTheUnstagedPatchAndCountsEveryEntry) {
    FakeHttpServer server;
    // A route and not a single queued reply, because both explanations in this test send a
    // request.
    server.route("POST", "/v1/chat/completions", FakeHttpServer::Response::json(chatReply("not json")));
    useOllamaAt(server.url(QStringLiteral("/v1/chat/completions")).toString());
    repo.commitFile("a.txt", "one\n", "Start");
    repo.writeFile("a.txt", "one\ntwo\n");
    repo.stage({"a.txt"});
    // a.txt now has a staged and an unstaged change and counts twice; with the untracked new.txt
    // that makes the 3 changed files in the prompt.
    repo.writeFile("a.txt", "one\ntwo\nthree\n");
    repo.writeFile("new.txt", "untracked\n");
    refreshAndWait(*store);

    const AIExplainResult result = explain([&] { store->explainWorkingCopyDiff(); });
    EXPECT_EQ(result.title, "Working Copy Changes (repo)");
    EXPECT_FALSE(result.usedLLM) << "an unreadable reply falls back";
    const QString prompt = userMessage(server, 0);
    // The expected diff is Git's own output, staged part first, with an empty line between the
    // parts. The untracked file is counted but has no patch here, as git diff leaves it out.
    const QString staged = repo.git({"diff", "--cached"}) + u'\n';
    const QString unstaged = repo.git({"diff"}) + u'\n';
    EXPECT_EQ(prompt, QStringLiteral("Title: Working Copy Changes (repo)\nMetadata: Working Copy on branch main (3 "
                                     "changed files)\n\nDiff:\n") +
                          staged + u'\n' + unstaged);

    // With everything committed, the explanation still runs and sends a prompt whose diff is
    // empty; a clean working copy is not a failure.
    repo.stageAll();
    repo.git({"commit", "-qm", "Everything"});
    refreshAndWait(*store);
    explain([&] { store->explainWorkingCopyDiff(); });
    EXPECT_TRUE(userMessage(server, 1).endsWith(QStringLiteral("(0 changed files)\n\nDiff:\n")));
}

TEST_F(AIExplainTest, WithoutARepositoryOnlyRequestsAreExplained) {
    store->setActiveRepositoryID(std::nullopt);
    // Both calls need a repository and must return without opening the sheet.
    store->explainWorkingCopyDiff();
    store->explainCommit(QStringLiteral("abc"));
    EXPECT_FALSE(store->isAIExplainSheetPresented());

    GitHubPullRequest pullRequest;
    pullRequest.id = 77;
    pullRequest.number = 12;
    pullRequest.title = "Add login";
    pullRequest.user.login = "ann";
    pullRequest.head.ref = "feature/x";
    pullRequest.base.ref = "main";
    // A pull request brings its own title, author and branches, so it needs no repository. No
    // changed files were loaded for it, hence the zero counts.
    const AIExplainResult result = explain([&] { store->explainPullRequest(pullRequest); });
    EXPECT_EQ(result.title, "Add login");
    EXPECT_EQ(result.summary, "GitHub PR #12 by @ann (feature/x \u2192 main). Modifies 0 file(s) (+0 / -0).");
}

TEST_F(AIExplainTest, ARequestIsExplainedOnlyFromItsOwnFiles) {
    const QList<PRChangedFile> files{
        {.filename = "src/app/a.c", .previousFilename = {}, .status = "modified", .additions = 1, .deletions = 0,
         .patch = "@@ -1 +1,2 @@\n x\n+struct Login {"}};
    GitLabMergeRequest mergeRequest;
    mergeRequest.id = 5;
    mergeRequest.iid = 3;
    mergeRequest.title = "Login";
    mergeRequest.author.username = "bob";
    mergeRequest.sourceBranch = "login";
    mergeRequest.targetBranch = "main";
    store->setMrChangedFiles(files);

    // The files are matched by the request's id, 5, and not by its iid, 3, which appears only in
    // the summary.
    store->setMrChangedFilesMergeRequestID(5);
    const AIExplainResult own = explain([&] { store->explainMergeRequest(mergeRequest); });
    EXPECT_EQ(own.summary, "GitLab MR !3 by @bob (login \u2192 main). Modifies 1 file(s) (+1 / -0).");
    // The name comes from the added line "struct Login {" in the file's patch.
    EXPECT_EQ(own.keyChanges.value(1), "Introduces or updates symbols: Login.");

    store->setMrChangedFilesMergeRequestID(6);  // another request's files: never explained as this one's
    const AIExplainResult other = explain([&] { store->explainMergeRequest(mergeRequest); });
    // The list still holds the file, but it now belongs to request 6, so request 5 is explained
    // with no files at all.
    EXPECT_TRUE(other.summary.endsWith(QStringLiteral("Modifies 0 file(s) (+0 / -0).")));
}

TEST_F(AIExplainTest, AnOlderExplanationThatEndsLaterIsDropped) {
    FakeHttpServer server;
    // Replies are handed out in order: the first request gets the one held back for 800 ms, the
    // second an immediate one.
    server.enqueue({.status = 200,
                    .headers = {{"Content-Type", "application/json"}},
                    .body = chatReply(R"({"headline":"older","summary":"s"})"),
                    .delay = std::chrono::milliseconds(800)});
    server.enqueue(FakeHttpServer::Response::json(chatReply(R"({"headline":"newer","summary":"s"})")));
    useOllamaAt(server.url(QStringLiteral("/v1/chat/completions")).toString());
    repo.commitFile("a.txt", "one\n", "Start");
    refreshAndWait(*store);

    store->explainWorkingCopyDiff();
    // The first request must have reached the server before the second starts, or the two could
    // swap replies.
    ASSERT_TRUE(waitFor([&] { return !server.requests().isEmpty(); }));
    store->setIsAIExplainSheetPresented(false);  // closed meanwhile: reopening shows the busy state again
    const AIExplainResult result = explain([&] { store->explainWorkingCopyDiff(); });
    EXPECT_EQ(result.headline, "newer");
    // The condition never holds, so this simply keeps the event loop running for 1200 ms, longer
    // than the older reply's delay. Its false result is expected and ignored.
    waitFor([] { return false; }, std::chrono::milliseconds(1200));
    EXPECT_EQ(store->aiExplainResult()->headline, "newer");
}
