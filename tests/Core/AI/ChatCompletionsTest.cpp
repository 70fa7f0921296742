/*
 * Runs AICommitMessageService against a local fake HTTP server and checks both sides of the
 * exchange: the request it posts and what it makes of the reply. Two paths are compared
 * throughout, the commit message path, which parses the text into a draft, and the raw chat path,
 * which returns it as received. A test first queues or routes a reply, then makes the blocking
 * call, then inspects the result or the recorded requests. Failures arrive as AIServiceError and
 * are told apart by kind and code. Several tests also check that the API key stays out of bodies,
 * error texts and other servers.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ChatReplies.h"
#include "Core/AI/AICommitMessageService.h"
#include "Core/AI/AIServiceError.h"
#include "Core/AI/ChatCompletionsExchange.h"
#include "support/FakeHttpServer.h"

#include <functional>
#include <optional>

namespace {

const QString apiKey = QStringLiteral("sk-test-0123456789");

class ChatCompletionsTest : public testing::Test {
protected:
    QUrl endpoint() const { return server.url(QStringLiteral("/v1/chat/completions")); }

    // The default diff is not empty, so the service sends it as given instead of building one from
    // `files`. The URL is optional because a default argument can't call the member function
    // endpoint().
    GeneratedCommitDraft askForCommitMessage(const QString& key = apiKey, const QList<FileChange>& files = {},
                                             const QString& rawDiff = QStringLiteral("diff --git a/x b/x\n+x"),
                                             const std::optional<QUrl>& url = std::nullopt) const {
        return service.callOpenAICompatibleEndpoint(url.value_or(endpoint()), QStringLiteral("gpt-test"), key,
                                                    conventional, files, rawDiff, QStringLiteral("label"));
    }

    QString askRawChat(const QString& key = apiKey) const {
        return service.callRawChat(endpoint(), QStringLiteral("gpt-test"), key, QStringLiteral("You review code."),
                                   QStringLiteral("Review this."));
    }

    // The error `call` throws; fails the test when it throws none.
    static std::optional<AIServiceError> failureOf(const std::function<void()>& call) {
        // Catches AIServiceError alone; an exception of another type passes through and GoogleTest
        // reports it as a failure of the test. Callers assert that the optional is set before they
        // read it.
        try {
            call();
        } catch (const AIServiceError& error) {
            return error;
        }
        ADD_FAILURE() << "no error thrown";
        return std::nullopt;
    }

    QJsonObject recordedBody(qsizetype index = 0) const {
        // value() gives a default request when `index` is past the end, so a missing request shows
        // up as an empty object in the comparisons instead of an out-of-range access.
        return QJsonDocument::fromJson(server.requests().value(index).body).object();
    }

    // GoogleTest builds a new fixture for each test, so queued replies and recorded requests don't
    // carry over from one test to the next.
    FakeHttpServer server;
    const AICommitMessageService service{};
    const CommitMessageTemplate conventional = CommitMessageTemplate::defaults().first();
};

} // namespace

TEST_F(ChatCompletionsTest, PostsTheModelAndTwoMessagesWithTheKeyOnlyInTheAuthorizationHeader) {
    const QList<FileChange> files{
        {.path = "src/app.c", .status = FileStatus::modified, .isStaged = true, .additions = 3, .deletions = 1},
        {.path = "notes/new.md", .status = FileStatus::untracked, .additions = 12},
    };
    server.enqueue(FakeHttpServer::Response::json(chatReply("feat: add x")));
    askForCommitMessage(apiKey, files, QStringLiteral("diff --git a/src/app.c b/src/app.c\n+new line"));

    // Must be an ASSERT, because first() below may not be called on an empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpServer::Request request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/v1/chat/completions");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("authorization"), "Bearer " + apiKey.toUtf8());
    EXPECT_FALSE(request.body.contains(apiKey.toUtf8()));
    EXPECT_FALSE(request.target.contains(apiKey.toUtf8()));

    const QJsonObject body = recordedBody();
    // keys() returns the names sorted, so this one comparison also fails when a field is added to
    // the body.
    EXPECT_EQ(body.keys(), (QStringList{"messages", "model", "temperature"}));
    EXPECT_EQ(body.value("model"), "gpt-test");
    EXPECT_EQ(body.value("temperature").toDouble(), 0.2);
    const QJsonArray messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject(), (QJsonObject{{"role", "system"}, {"content", conventional.systemPrompt}}));
    // Each file becomes one line with status letter, path and counts. The untracked file sets no
    // deletions, so it reads "? notes/new.md (+12/-0)". The whole prompt is compared, so a change
    // of its wording has to be made here too.
    EXPECT_EQ(messages[1].toObject(),
              (QJsonObject{{"role", "user"},
                           {"content",
                            "Generate a git commit message for these changes following the template instructions "
                            "strictly.\nOutput ONLY the commit message (first line = subject, blank line, optional "
                            "body). No markdown fences.\n\nChanged files:\nM src/app.c (+3/-1)\n? notes/new.md "
                            "(+12/-0)\n\nDiff:\ndiff --git a/src/app.c b/src/app.c\n+new line"}}));
}

TEST_F(ChatCompletionsTest, SendsNoAuthorizationHeaderWithoutAKey) {
    server.enqueue(FakeHttpServer::Response::json(chatReply("x")));
    server.enqueue(FakeHttpServer::Response::json(chatReply("x")));
    askForCommitMessage(QString());
    askRawChat(QString());
    ASSERT_EQ(server.requests().size(), 2);
    // The header must be absent altogether; an empty value or a bare "Bearer " would not do. Both
    // paths are covered, the commit message as request 0 and the raw chat as request 1.
    for (const FakeHttpServer::Request& request : server.requests()) {
        EXPECT_EQ(request.header("content-type"), "application/json");
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
    const QJsonArray raw = recordedBody(1).value("messages").toArray();
    EXPECT_EQ(raw[0].toObject().value("content"), "You review code.");
    EXPECT_EQ(raw[1].toObject().value("content"), "Review this.");
}

TEST_F(ChatCompletionsTest, WritesTheDiffFromTheHunksWhenGitGaveNoneAndCutsALongOne) {
    FileChange withHunk{.path = "a.txt", .status = FileStatus::modified, .additions = 1, .deletions = 1};
    withHunk.hunks = {DiffHunk{.header = "@@ -1,2 +1,2 @@",
                               .lines = {DiffLine{.kind = DiffLine::Kind::context, .content = "same"},
                                         DiffLine{.kind = DiffLine::Kind::deletion, .content = "old"},
                                         DiffLine{.kind = DiffLine::Kind::addition, .content = "new"}}}};
    // A file without hunks still contributes its "--- b.bin" line, so the model learns of the
    // change even though there is no text to show.
    const FileChange withoutHunks{.path = "b.bin", .status = FileStatus::added};
    // The limit of 10,000 counts characters as a reader sees them. After 9,999 times x, the e and
    // its combining accent are one character but two UTF-16 units, so 10,001 units are kept. A cut
    // at 10,000 units would separate the accent from its letter.
    const QString longDiff = QString(9'999, u'x') + QStringLiteral("e\u0301tail");
    struct Case { const char* name; QString rawDiff; QString sentDiff; };
    // The hunks are used when the raw diff is empty. A lone line break is not empty and goes out
    // unchanged.
    const Case cases[] = {
        {"from the hunks", QString(), "--- a.txt\n@@ -1,2 +1,2 @@\n same\n-old\n+new\n--- b.bin"},
        {"not trimmed", QStringLiteral("\n"), QStringLiteral("\n")},
        {"cut by characters", longDiff, QString(9'999, u'x') + QStringLiteral("e\u0301")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(FakeHttpServer::Response::json(chatReply("x")));
        askForCommitMessage(apiKey, {withHunk, withoutHunks}, c.rawDiff);
        // Each row adds one request to the same server, so the latest one is at size() - 1.
        const QString prompt = recordedBody(server.requests().size() - 1)
                                   .value("messages").toArray()[1].toObject().value("content").toString();
        // Comparing the end of the prompt also shows that nothing, such as a note about the cut,
        // follows a shortened diff.
        EXPECT_TRUE(prompt.endsWith(QStringLiteral("\n\nDiff:\n") + c.sentDiff)) << prompt.right(80).toStdString();
    }
}

TEST_F(ChatCompletionsTest, TurnsTheReplyIntoSubjectAndBody) {
    struct Case { const char* reply; const char* subject; const char* body; };
    // The subject is the first line and the body starts after the first blank line; lines between
    // the two are dropped, as "second line" and "stray" are. Outer fences are removed but a
    // language word after them is not, so "```text" leaves "text" as the subject, and "fix: y" is
    // dropped as a line of the same paragraph.
    const Case cases[] = {
        {"  feat: add x\n\n- one\n\n- two  ", "feat: add x", "- one\n\n- two"},
        {"```feat: add x```", "feat: add x", ""},
        {"```\nfeat: add x\n\n- one\n```", "feat: add x", "- one"},
        {"feat: add x\nsecond line\n\nbody", "feat: add x", "body"},
        {"fix: y\r\nstray\n\n\n\nlast", "fix: y", "last"},
        {"```text\nfix: y```", "text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        server.enqueue(FakeHttpServer::Response::json(chatReply(QString::fromUtf8(c.reply))));
        EXPECT_EQ(askForCommitMessage(), (GeneratedCommitDraft{c.subject, c.body, "label"}));
    }
}

TEST_F(ChatCompletionsTest, ReadsOnlyTheFirstChoiceOfAWellFormedReply) {
    // rawText has three states: no value means both paths must call the reply unreadable, an empty
    // string means there was no choice to read, and other text is what the raw path returns.
    struct Case { const char* body; std::optional<QString> rawText; };
    // Later choices are not used but must still be well formed: a second entry without a message
    // makes the whole reply unreadable, although the first one has valid text. An empty list of
    // choices is valid JSON of the right shape and counts as a reply without text.
    const Case cases[] = {
        {R"({"choices":[{"message":{"role":"assistant","content":"  first  "}},{"message":{"content":"second"}}]})",
         QStringLiteral("  first  ")},
        {R"({"choices":[],"usage":{}})", QString()},
        {R"({"choices":[{"message":{"content":null}}]})", std::nullopt},
        {R"({"choices":[{"message":{"content":"first"}},{"index":1}]})", std::nullopt},
        {R"({"choices":[{"message":{"content":7}}]})", std::nullopt},
        {R"({"choices":{}})", std::nullopt},
        {R"({"id":"x"})", std::nullopt},
        {R"([{"message":{"content":"x"}}])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Two copies are queued because each branch below makes two calls, one for each path.
        server.enqueue(FakeHttpServer::Response::json(c.body));
        server.enqueue(FakeHttpServer::Response::json(c.body));
        // The same empty list is an ordinary empty result for the raw path but an error for the
        // commit path, which has no draft to offer without a subject.
        if (c.rawText && c.rawText->isEmpty()) {
            EXPECT_EQ(askRawChat(), QString());
            const auto error = failureOf([&] { askForCommitMessage(); });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind(), AIServiceError::Kind::emptyReply);
        } else if (c.rawText) {
            EXPECT_EQ(askRawChat(), *c.rawText) << "returned as received";
            EXPECT_EQ(askForCommitMessage().subject, c.rawText->trimmed());
        } else {
            // Each lambda has its own type, so both are wrapped in std::function to fit into one
            // initializer list.
            for (const auto& call : {std::function<void()>([&] { askRawChat(); }),
                                     std::function<void()>([&] { askForCommitMessage(); })}) {
                const auto error = failureOf(call);
                ASSERT_TRUE(error);
                EXPECT_EQ(error->kind(), AIServiceError::Kind::unreadableReply);
            }
        }
    }
}

TEST_F(ChatCompletionsTest, AnErrorStatusQuotesTheReplyOnTheCommitPathOnly) {
    const QByteArray longError =
        R"({"error":{"message":"Incorrect API key provided. You can find your API key at the dashboard of your )"
        R"(account.","type":"invalid_request_error","param":null,"code":"invalid_api_key",)"
        R"("padding":"xxxxxxxxxxxxxx"}})";
    // Guards the test data: with a body of 180 bytes or fewer the first row would no longer
    // exercise the cut.
    ASSERT_GT(longError.size(), 180);
    struct Case { int status; QByteArray body; QString detail; };
    // The quoted detail is limited to 180 characters, not bytes: 200 times é is 400 bytes, and 180
    // whole letters remain. Bytes that aren't valid UTF-8 are replaced by "HTTP 500", an empty
    // body leaves nothing after the colon, and a key echoed by the server is masked as "[API
    // key]".
    const Case cases[] = {
        {401, longError, QString::fromUtf8(longError.left(180))},
        {500, QByteArray("\xff\xfe\xfd oops"), QStringLiteral("HTTP 500")},
        {404, QByteArray(), QString()},
        {429, QString(200, QChar(0x00E9)).toUtf8(), QString(180, QChar(0x00E9))},
        {403, "bad key " + apiKey.toUtf8() + " refused", QStringLiteral("bad key [API key] refused")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.enqueue(FakeHttpServer::Response::json(c.body, c.status));
        const auto commitError = failureOf([&] { askForCommitMessage(); });
        ASSERT_TRUE(commitError);
        EXPECT_EQ(commitError->kind(), AIServiceError::Kind::providerStatus);
        EXPECT_EQ(commitError->code(), c.status);
        EXPECT_EQ(commitError->errorDescription(), QStringLiteral("AI provider error (%1): ").arg(c.status) + c.detail);
        EXPECT_FALSE(commitError->errorDescription().contains(apiKey));

        // The first call used up the queued reply, so the raw path needs its own copy.
        server.enqueue(FakeHttpServer::Response::json(c.body, c.status));
        const auto rawError = failureOf([&] { askRawChat(); });
        ASSERT_TRUE(rawError);
        // The raw path reports the same status under another kind, so callers can't rely on
        // providerStatus for both.
        EXPECT_EQ(rawError->kind(), AIServiceError::Kind::badServerResponse);
        EXPECT_EQ(rawError->code(), c.status);
        EXPECT_FALSE(rawError->errorDescription().contains(apiKey));
    }
}

TEST_F(ChatCompletionsTest, NoReplyIsATransportFailure) {
    QUrl closed;
    {
        // The server lives just for this block. Its URL is taken while it is up, and once it is
        // destroyed the address has nobody to answer.
        const FakeHttpServer gone;
        closed = gone.url(QStringLiteral("/v1/chat/completions"));
    }
    QUrl withCredentials = closed;
    withCredentials.setUserInfo(QStringLiteral("user:password"));
    // The last two fail for their form: one has a scheme that isn't HTTP, and in the other QUrl
    // reads "localhost" as the scheme, which leaves no host.
    for (const QUrl& url : {closed, withCredentials, QUrl(QStringLiteral("ftp://127.0.0.1/v1")),
                            QUrl(QStringLiteral("localhost:11434"))}) {
        SCOPED_TRACE(url.toString().toStdString());
        const auto error = failureOf([&] { askForCommitMessage(apiKey, {}, QString(), url); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), AIServiceError::Kind::transport);
        EXPECT_FALSE(error->errorDescription().isEmpty());
        // Error texts can include the URL, so the password placed in it above must not show up in
        // the message.
        EXPECT_FALSE(error->errorDescription().contains(QStringLiteral("password")));
        EXPECT_FALSE(error->errorDescription().contains(apiKey));
    }
    // None of the four URLs may end up at the fixture's own server, which would have recorded the
    // request.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ChatCompletionsTest, FollowsARedirectOnlyOnTheSameServerSoTheKeyStaysThere) {
    FakeHttpServer elsewhere;
    // Were the redirect followed, this reply would make the call succeed, and failureOf would then
    // report that no error was thrown.
    elsewhere.enqueue(FakeHttpServer::Response::json(chatReply("leaked")));
    // Status 308, like 307, keeps the method and body on the next request, which is why the target
    // is routed for POST.
    server.route("POST", "/moved",
                 {.status = 308, .headers = {{"Location", "/v1/chat/completions"}}, .body = {}, .delay = {}});
    server.route("POST", "/v1/chat/completions", FakeHttpServer::Response::json(chatReply("feat: moved")));
    server.route("POST", "/away",
                 {.status = 307,
                  .headers = {{"Location", elsewhere.url(QStringLiteral("/v1/chat/completions")).toEncoded()}},
                  .body = "see elsewhere",
                  .delay = {}});

    EXPECT_EQ(askForCommitMessage(apiKey, {}, "d", server.url(QStringLiteral("/moved"))).subject, "feat: moved");
    // One request for /moved and one for its target. The second must carry the key again, since it
    // goes to the same server.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].header("authorization"), "Bearer " + apiKey.toUtf8());

    const auto error = failureOf([&] { askForCommitMessage(apiKey, {}, "d", server.url(QStringLiteral("/away"))); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AIServiceError::Kind::providerStatus);
    // A redirect that isn't followed is handled like any other error status, so the caller sees
    // the 307 itself.
    EXPECT_EQ(error->code(), 307);
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the key never went to another server";
}

TEST_F(ChatCompletionsTest, AReplyWithoutTextIsAFailureOfTheCommitMessage) {
    // The last text has content until its fences are removed, so emptiness has to be judged after
    // the clean-up and not on the reply as received.
    for (const char* text : {"", "  \n ", "```\n```"}) {
        SCOPED_TRACE(text);
        server.enqueue(FakeHttpServer::Response::json(chatReply(QString::fromUtf8(text))));
        const auto error = failureOf([&] { askForCommitMessage(); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), AIServiceError::Kind::emptyReply);
        EXPECT_EQ(error->errorDescription(), QStringLiteral("The AI provider returned an empty message."));
    }
}

TEST_F(ChatCompletionsTest, AKeyNeverCrossesThePlainNetwork) {
    // Refused before connecting: the name is not even looked up.
    for (const char* url : {"http://ai.example.invalid/v1/chat/completions", "http://10.0.0.7:8080/v1"}) {
        SCOPED_TRACE(url);
        const auto error = failureOf([&] { askForCommitMessage(apiKey, {}, "d", QUrl(QString::fromUtf8(url))); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), AIServiceError::Kind::insecureEndpoint);
        EXPECT_TRUE(error->errorDescription().contains(QStringLiteral("https"))) << error->errorDescription().toStdString();
        EXPECT_FALSE(error->errorDescription().contains(apiKey));
    }
    // Without a key plain http is asked as written; this machine's own server may be plain with a key.
    server.route("POST", "/v1/chat/completions", FakeHttpServer::Response::json(chatReply("feat: x")));
    QUrl localhost = endpoint();
    localhost.setHost(QStringLiteral("localhost"));
    // The three pairs are no key, a key with the server's own URL, and a key with the host spelled
    // "localhost". One route answers all of them, so no reply has to be queued for each call.
    for (const auto& [key, url] : {std::pair{QString(), endpoint()}, std::pair{apiKey, endpoint()},
                                   std::pair{apiKey, localhost}}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(askForCommitMessage(key, {}, "d", url).subject, "feat: x");
    }
}

TEST_F(ChatCompletionsTest, AServerThatNeverAnswersTimesOut) {
    // The reply is held back for 3 seconds, well past the 200 ms limit given below, so the timeout
    // has to end the call.
    server.enqueue({.status = 200, .headers = {}, .body = chatReply("late"), .delay = std::chrono::seconds(3)});
    try {
        // Calls the exchange directly because it takes the time limit as an argument, which the
        // helpers of the fixture don't pass.
        ChatCompletionsExchange::send(endpoint(), apiKey, "{}", std::chrono::milliseconds(200));
        ADD_FAILURE() << "no error thrown";
    } catch (const AIServiceError& error) {
        EXPECT_EQ(error.kind(), AIServiceError::Kind::transport);
        EXPECT_EQ(error.errorDescription(), QStringLiteral("The request timed out."));
    }
}
