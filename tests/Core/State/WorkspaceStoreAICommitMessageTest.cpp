/*
 * Checks how the store drafts a commit message, either with the offline generator or through a
 * chat endpoint played by a local fake server. A test configures the provider settings, prepares
 * and refreshes the repository, then starts the generation inside toastAfter and examines the
 * toast, the draft fields and the request the server received. The generating flag must rise as
 * soon as work starts and fall when it ends, whether it succeeds or fails.
 */
#include "AISettingsTestSupport.h"

#include "Core/AI/AIKeychainStore.h"
#include "Core/AI/AIProviderSettings.h"
#include "Core/AI/ChatReplies.h"
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>

namespace {

// The error toast for a clean working copy carries this symbol too, so the symbol alone does not
// tell success.
const QString sparkles = QStringLiteral("sparkles");

// Adds a standard repository state and a wait for the end of generation to the base fixture's
// store, repository and toast helpers.
class AICommitMessageTest : public AIStoreActionTest {
protected:
    // A staged new file docs/guide.md of two lines, beside an unstaged change.
    void stageGuideBesideAnUnstagedChange() {
        // README.md has to be committed first, so that rewriting it below makes an unstaged
        // modification and not an untracked file.
        repo.commitFile("README.md", "start\n", "Start");
        repo.writeFile("docs/guide.md", "one\ntwo\n");
        repo.stage({"docs/guide.md"});
        repo.writeFile("README.md", "changed\n");
        // The store works from its own record of the repository, so it must be refreshed before it
        // can know of these changes.
        refreshAndWait(*store);
    }

    // Waits for the flag separately, so the tests need not assume that it has already fallen when
    // the toast appears. Answers false if the wait times out.
    bool generationEnded() const {
        return waitFor([&] { return !store->isGeneratingCommitMessage(); });
    }
};

} // namespace

TEST_F(AICommitMessageTest, WithoutAModelTheOfflineGeneratorDescribesTheStagedFiles) {
    stageGuideBesideAnUnstagedChange();
    struct Case { const char* name; std::function<void()> configure; };
    const Case cases[] = {
        {"nothing configured", [] {}},
        {"a stored empty endpoint", [] { useOllamaAt(QString()); }},
        {"OpenAI without a key",
         [] { QSettings().setValue(AIProviderSettings::providerKey.toString(), rawValue(AIProviderPreset::openAI)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are stored outside the store object, so each case starts by clearing what the
        // one before it configured.
        clearAISettings();
        c.configure();
        // A typed subject shows that a successful generation replaces the draft.
        store->setCommitSubject(QStringLiteral("typed"));
        QSignalSpy flag(store.get(), &WorkspaceStore::isGeneratingCommitMessageChanged);

        const ToastMessage toast = toastAfter([&] {
            store->generateAICommitMessage();
            // Checked before the event loop runs again: the flag must be raised within the call
            // itself.
            EXPECT_TRUE(store->isGeneratingCommitMessage());
        });

        expectSuccess(toast, QStringLiteral("Generated with Conventional (Local Template)"), sparkles);
        // The draft follows from the staged docs/guide.md alone: its folder gives the scope, its
        // name without the extension the subject, and its two lines the +2/-0. The unstaged
        // README.md must not appear.
        EXPECT_EQ(store->commitSubject(), QStringLiteral("feat(docs): add guide"));
        EXPECT_EQ(store->commitDescription(), QStringLiteral("- Added `guide.md` (+2/-0)"));
        EXPECT_TRUE(generationEnded());
        EXPECT_EQ(flag.count(), 2) << "raised once, lowered once";
        EXPECT_FALSE(store->isRunningGitOperation());
    }
}

TEST_F(AICommitMessageTest, ACleanWorkingCopyOrNoRepositoryGeneratesNothing) {
    repo.commitFile("README.md", "start\n", "Start");
    refreshAndWait(*store);
    QSignalSpy flag(store.get(), &WorkspaceStore::isGeneratingCommitMessageChanged);

    const ToastMessage toast = toastAfter([&] { store->generateAICommitMessage(); });
    EXPECT_EQ(toast.title, QStringLiteral("Working copy is clean \u2014 nothing to summarize"));
    EXPECT_EQ(toast.symbol, sparkles);
    EXPECT_TRUE(toast.isError);

    // Without an active repository not even the clean-copy toast is shown. The spy covers both
    // attempts, so the flag is never raised in either.
    store->setActiveRepositoryID(std::nullopt);
    EXPECT_TRUE(showsNoToast([&] { store->generateAICommitMessage(); }));
    EXPECT_EQ(flag.count(), 0);
}

TEST_F(AICommitMessageTest, TheConfiguredEndpointWritesTheDraftFromTheStagedDiffOnceAtATime) {
    FakeHttpServer server;
    // The delay holds the first generation open while the second call is made. The blank line in
    // the reply separates the subject from the description.
    server.enqueue({.status = 200,
                    .headers = {{"Content-Type", "application/json"}},
                    .body = chatReply("feat(docs): add the guide\n\n- Explain the basics"),
                    .delay = std::chrono::milliseconds(300)});
    useOllamaAt(server.url(QStringLiteral("/v1/chat/completions")).toString());
    stageGuideBesideAnUnstagedChange();
    // Any template other than the default would do to show that the selection counts: this one's
    // name must appear in the toast and its system prompt in the first message.
    store->setSelectedTemplateID(CommitMessageTemplate::defaults()[3].id);

    const ToastMessage toast = toastAfter([&] {
        store->generateAICommitMessage();
        store->generateAICommitMessage();  // ignored: one is running
    });

    expectSuccess(toast, QStringLiteral("Generated with Gitmoji (Ollama (coder))"), sparkles);
    EXPECT_EQ(store->commitSubject(), QStringLiteral("feat(docs): add the guide"));
    EXPECT_EQ(store->commitDescription(), QStringLiteral("- Explain the basics"));
    EXPECT_TRUE(generationEnded());
    // Must stop the test on failure, because the lines below read the first request.
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
    EXPECT_EQ(body.value("model"), "coder");
    const QJsonArray messages = body.value("messages").toArray();
    EXPECT_EQ(messages[0].toObject().value("content"), CommitMessageTemplate::defaults()[3].systemPrompt);
    const QString prompt = messages[1].toObject().value("content").toString();
    // README.md counts +1/-1 because its single line was replaced. The file list covers the whole
    // working copy, while the diff after it holds staged changes only, as the two checks below
    // confirm.
    EXPECT_TRUE(
        prompt.contains(QStringLiteral("Changed files:\nM README.md (+1/-1)\nA docs/guide.md (+2/-0)\n\nDiff:\n")))
        << "every changed file, staged or not: " << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("+two"))) << "the staged diff";
    EXPECT_FALSE(prompt.contains(QStringLiteral("+changed"))) << "not the unstaged one";
}

// Once an endpoint is configured, its failure is reported with the status and the reply's raw
// body; the offline generator does not step in. Both draft fields are filled beforehand so that
// clearing or overwriting either would be noticed.
TEST_F(AICommitMessageTest, AFailingEndpointIsAnErrorToastAndLeavesTheDraftAsItWas) {
    FakeHttpServer server;
    server.enqueue(FakeHttpServer::Response::json(R"({"error":"overloaded"})", 503));
    useOllamaAt(server.url(QStringLiteral("/v1/chat/completions")).toString());
    stageGuideBesideAnUnstagedChange();
    store->setCommitSubject(QStringLiteral("mine"));
    store->setCommitDescription(QStringLiteral("my body"));

    const ToastMessage toast = toastAfter([&] { store->generateAICommitMessage(); });

    expectFailure(toast);
    EXPECT_EQ(toast.title, QStringLiteral(R"(AI provider error (503): {"error":"overloaded"})"));
    EXPECT_EQ(store->commitSubject(), QStringLiteral("mine"));
    EXPECT_EQ(store->commitDescription(), QStringLiteral("my body"));
    EXPECT_TRUE(generationEnded());
}

TEST_F(AICommitMessageTest, TheStoredKeyAndThePresetsModelGoToTheEndpoint) {
    // Skips before anything is stored, since the test writes a key to the session's keyring.
    if (qEnvironmentVariable("KELVO_TEST_KEYRING") != u"1")
        GTEST_SKIP() << "needs the test keyring: run through scripts/with-test-keyring";
    FakeHttpServer server;
    server.enqueue(FakeHttpServer::Response::json(chatReply("docs: add the guide")));
    QSettings settings;
    // Only the provider and the endpoint are set here, so the model name in the request has to
    // come from the preset.
    settings.setValue(AIProviderSettings::providerKey.toString(), rawValue(AIProviderPreset::openAI));
    settings.setValue(AIProviderSettings::endpointKey.toString(),
                      server.url(QStringLiteral("/v1/chat/completions")).toString());
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("sk-from-the-keyring")));
    stageGuideBesideAnUnstagedChange();

    const ToastMessage toast = toastAfter([&] { store->generateAICommitMessage(); });
    // Comes before the checks, because a failing ASSERT_EQ leaves the test at once and the stored
    // key would remain for later tests.
    awaitFuture(AIKeychainStore::saveAPIKey({}));

    expectSuccess(toast, QStringLiteral("Generated with Conventional (gpt-4o-mini)"), sparkles);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().header("authorization"), "Bearer sk-from-the-keyring");
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().first().body).object().value("model"), "gpt-4o-mini");
}

TEST_F(AICommitMessageTest, AnEmptyReplyIsAnErrorToastAndLeavesTheDraftAsItWas) {
    FakeHttpServer server;
    // Whitespace alone counts as an empty message, although the reply itself arrives with a
    // success status.
    server.enqueue(FakeHttpServer::Response::json(chatReply("  \n")));
    useOllamaAt(server.url(QStringLiteral("/v1/chat/completions")).toString());
    stageGuideBesideAnUnstagedChange();
    store->setCommitSubject(QStringLiteral("mine"));

    const ToastMessage toast = toastAfter([&] { store->generateAICommitMessage(); });

    expectFailure(toast);
    EXPECT_EQ(toast.title, QStringLiteral("The AI provider returned an empty message."));
    EXPECT_EQ(store->commitSubject(), QStringLiteral("mine"));
    EXPECT_TRUE(generationEnded());
}
