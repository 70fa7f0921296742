/*
 * Pins down the commit messages written offline, word for word, and then when
 * AICommitMessageService::generate asks an endpoint instead. The offline tests run generateLocally
 * on hand-made file changes, mostly from tables, with SCOPED_TRACE naming the failing row. The
 * later tests use a fake HTTP server, whose list of requests shows whether anything was sent and
 * with which key and model.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ChatReplies.h"
#include "Core/AI/AICommitMessageService.h"
#include "Core/AI/AIServiceError.h"
#include "support/FakeHttpServer.h"

namespace {

// Only the label, repeated as the name, differs between templates made here. The cases using it
// can thus show that the label picks the style.
CommitMessageTemplate templateLabelled(const QString& shortLabel) {
    return {.name = shortLabel, .shortLabel = shortLabel, .systemPrompt = "Prompt", .exampleOutput = {}};
}

// The tests depend on the order of defaults(): inserting or moving a template there would give
// these names the wrong styles.
const CommitMessageTemplate conventional = CommitMessageTemplate::defaults()[0];
const CommitMessageTemplate concise = CommitMessageTemplate::defaults()[1];
const CommitMessageTemplate detailed = CommitMessageTemplate::defaults()[2];
const CommitMessageTemplate gitmoji = CommitMessageTemplate::defaults()[3];

// Line counts default to 0 for cases in which they play no part; the conventional style then
// prints (+0/-0).
FileChange staged(const QString& path, FileStatus status, int additions = 0, int deletions = 0) {
    return {.path = path, .status = status, .isStaged = true, .additions = additions, .deletions = deletions};
}

FileChange unstaged(const QString& path, FileStatus status) {
    return {.path = path, .status = status, .isStaged = false};
}

} // namespace

// Subject and body are compared whole, so a changed blank or line break fails too. The same file
// lists recur under different styles to show what the style alone changes: for the guide,
// conventional lists the bare file name and gitmoji the full path.
TEST(OfflineCommitMessage, WritesEachStyleByItsRules) {
    const QList<FileChange> guide{staged("docs/guide.md", FileStatus::added, 10)};
    // The counts differ so that the sums can be checked: 3 + 2 added and 1 + 0 deleted give the
    // "+5 / -1 lines" of the detailed body.
    const QList<FileChange> uiFiles{staged("app/ui/main_view.c", FileStatus::modified, 3, 1),
                                    staged("app/ui/menu.c", FileStatus::modified, 2)};
    // Files without a folder give neither a scope nor a folder name, hence "docs:" and "2 changed
    // files".
    const QList<FileChange> topLevelDocs{staged("README.md", FileStatus::modified),
                                         staged("NOTES.md", FileStatus::modified)};
    // `lib` occurs twice and `src` once, so `lib` names the whole group. The concise body names
    // three files and counts the remaining two.
    const QList<FileChange> five{staged("lib/a.c", FileStatus::modified), staged("lib/b.c", FileStatus::modified),
                                 staged("src/c.c", FileStatus::modified), staged("d.c", FileStatus::modified),
                                 staged("e.c", FileStatus::modified)};
    struct Case {
        const char* name;
        QList<FileChange> files;
        CommitMessageTemplate style;
        const char* subject;
        const char* body;
    };
    const Case cases[] = {
        {"conventional, one added file", guide, conventional, "feat(docs): add guide",
         "- Added `guide.md` (+10/-0)"},
        {"gitmoji, one added file", guide, gitmoji, "\u2728 Add guide", "- Added `docs/guide.md`"},
        {"conventional, ui folder", uiFiles, conventional, "feat(ui): refine ui modules (2 files)",
         "- Modified `main_view.c` (+3/-1)\n- Modified `menu.c` (+2/-0)"},
        {"detailed, ui folder", uiFiles, detailed, "Refine ui modules (2 files)",
         "Changes:\n- Modified app/ui/main_view.c (+3 / -1)\n- Modified app/ui/menu.c (+2 / -0)\n\n"
         "Impact: 2 file(s) touched (+5 / -1 lines)."},
        {"conventional, top-level docs", topLevelDocs, conventional, "docs: update 2 changed files",
         "- Modified `README.md` (+0/-0)\n- Modified `NOTES.md` (+0/-0)"},
        {"concise, top-level docs", topLevelDocs, concise, "Update 2 changed files", "Updates README.md, NOTES.md."},
        {"concise, five files", five, concise, "Update lib modules (5 files)",
         "Updates a.c, b.c, c.c and 2 more file(s)."},
        {"a user template is concise", guide, templateLabelled("Jira Ticket"), "Add guide", "Updates guide.md."},
        {"labels compare without letter case", guide, templateLabelled("GITMOJI"), "\u2728 Add guide",
         "- Added `docs/guide.md`"},
        {"a label must match whole", guide, templateLabelled("Conventional Commits"), "Add guide", "Updates guide.md."},
        {"no files at all", {}, conventional, "chore: update workspace", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeneratedCommitDraft draft = AICommitMessageService::generateLocally(c.files, c.style);
        EXPECT_EQ(draft.subject, QString::fromUtf8(c.subject));
        EXPECT_EQ(draft.body, QString::fromUtf8(c.body));
        // The source label depends on whether there were files, not on the style; the last row,
        // with no files, covers the other label.
        EXPECT_EQ(draft.sourceLabel, c.files.isEmpty() ? "Local Analyzer" : "Local Template");
    }
}

TEST(OfflineCommitMessage, ListsAtMostFiveOrSixFiles) {
    QList<FileChange> seven;
    // Seven files, `a.c` to `g.c`, exceed both limits. Each adds one line, so the total also tells
    // how many files were counted.
    for (char name = 'a'; name <= 'g'; ++name)
        seven.append(staged(QStringLiteral("%1.c").arg(name), FileStatus::modified, 1));
    // Five listed files are joined by four line breaks, so a sixth entry or a closing "and more"
    // line would raise the count.
    EXPECT_EQ(AICommitMessageService::generateLocally(seven, conventional).body.count(u'\n'), 4);
    EXPECT_EQ(AICommitMessageService::generateLocally(seven, gitmoji).body.count(u'\n'), 4);
    const QString detailedBody = AICommitMessageService::generateLocally(seven, detailed).body;
    // The text searched for runs from `f.c` across the blank line into the impact line, which
    // proves that `f.c` is the last file listed. The totals still cover all seven.
    EXPECT_TRUE(detailedBody.contains("- Modified f.c (+1 / -0)\n\nImpact: 7 file(s) touched (+7 / -0 lines)."))
        << detailedBody.toStdString();
    EXPECT_FALSE(detailedBody.contains("g.c"));
}

// The conventional style is used because its subject shows all three findings, as type(scope):
// summary. Several rows settle which rule wins: `fix_new.c` is new and has "fix" in its name, yet
// the result is "feat". "Prefix" shows that "fix" counts inside a word as well. With the folders
// a/x, b/y and c/y the scope is `y`, as the folder directly around each file is what counts.
TEST(OfflineCommitMessage, InfersTypeScopeAndSummaryFromTheFiles) {
    struct Case { const char* name; QList<FileChange> files; const char* subject; };
    const Case cases[] = {
        {"added and untracked files are a feature, fix or not",
         {staged("fix_new.c", FileStatus::added), staged("y.c", FileStatus::untracked)},
         "feat: add 2 changed files"},
        {"only deletions", {staged("old/a.c", FileStatus::deleted), staged("old/b.c", FileStatus::deleted)},
         "refactor(old): remove old modules (2 files)"},
        {"a path with fix", {staged("src/Prefix.c", FileStatus::modified)}, "fix(src): fix Prefix"},
        {"a conflicted file", {staged("a.c", FileStatus::conflicted), staged("b.md", FileStatus::modified)},
         "fix: fix 2 changed files"},
        {"every file markdown, any case", {staged("A.MD", FileStatus::modified), staged("b.md", FileStatus::renamed)},
         "docs: update 2 changed files"},
        {"a view folder", {staged("Sources/Views/List.cpp", FileStatus::modified)}, "feat(views): refine List"},
        {"anything else", {staged("core/engine.cpp", FileStatus::modified)}, "refactor(core): update engine"},
        {"viewer leaves the folder name",
         {staged("ui/DiffViewer/a.c", FileStatus::modified), staged("ui/DiffViewer/b.c", FileStatus::modified)},
         "feat(diff): refine diff modules (2 files)"},
        {"the most common folder",
         {staged("a/x/1.c", FileStatus::modified), staged("b/y/2.c", FileStatus::modified),
          staged("c/y/3.c", FileStatus::modified)},
         "refactor(y): update y modules (3 files)"},
        {"only the last dot goes", {staged("dist/archive.tar.gz", FileStatus::modified)},
         "refactor(dist): update archive.tar"},
        {"a name without a dot", {staged("Makefile", FileStatus::modified)}, "refactor: update Makefile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AICommitMessageService::generateLocally(c.files, conventional).subject, QString::fromUtf8(c.subject));
    }
}

TEST(OfflineCommitMessage, DescribesTheStagedFilesWhenThereAreAny) {
    // The unstaged file comes first, so a generator that merely took the first file would name
    // `zeta`.
    const QList<FileChange> mixed{unstaged("zeta/loose.c", FileStatus::modified),
                                  staged("docs/a.md", FileStatus::added)};
    EXPECT_EQ(AICommitMessageService::generateLocally(mixed, conventional).subject, "feat(docs): add a");

    // With nothing staged, both files are described. One is untracked, but the other is modified,
    // so the type is "refactor" and not "feat".
    const QList<FileChange> nothingStaged{unstaged("zeta/loose.c", FileStatus::modified),
                                          unstaged("zeta/new.c", FileStatus::untracked)};
    EXPECT_EQ(AICommitMessageService::generateLocally(nothingStaged, conventional).subject,
              "refactor(zeta): update zeta modules (2 files)");
}

TEST(OfflineCommitMessage, CutsTheSubjectToSeventyTwoCharactersAndNeverTheBody) {
    // The emoji lies before the cut and takes two UTF-16 units, so counting units instead of
    // characters would leave one `m` fewer.
    const QString longName = QString(40, u'n') + QStringLiteral("\U0001F600") + QString(60, u'm');
    const QList<FileChange> files{staged("src/" + longName + ".c", FileStatus::modified)};
    const GeneratedCommitDraft draft = AICommitMessageService::generateLocally(files, conventional);
    // "refactor(src): update " takes 22 characters, the `n`s 40 and the emoji 1, which leaves 9 of
    // the 60 `m`s: 22 + 40 + 1 + 9 = 72.
    EXPECT_EQ(draft.subject,
              "refactor(src): update " + QString(40, u'n') + QStringLiteral("\U0001F600") + QString(9, u'm'))
        << "72 characters, the emoji counted once";
    EXPECT_TRUE(draft.body.contains(longName + ".c"));
}

namespace {

// The road taken for each setting: the endpoint is asked, or the offline generator answers.
class CommitMessageRoadTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own server and no
    // recorded requests.
    FakeHttpServer server;
    const AICommitMessageService service{};
    // Offline this file gives "feat(docs): add guide", which differs from the server's reply
    // below, so the two roads cannot be mistaken for each other.
    const QList<FileChange> files{staged("docs/guide.md", FileStatus::added, 10)};
};

} // namespace

TEST_F(CommitMessageRoadTest, AsksTheEndpointOnlyWhenItIsConfiguredAndAKeyIsThereWhereOneIsNeeded) {
    // Most offline rows also use this working address. A request sent by mistake would therefore
    // arrive and be counted.
    const QString url = server.url(QStringLiteral("/v1/chat/completions")).toString();
    struct Case {
        const char* name;
        AIProviderPreset provider;
        QString endpoint;
        QString key;
        std::optional<QString> label;  // none: the offline generator answers
    };
    // The first five rows must stay offline. A key of blanks counts as missing for OpenAI, and the
    // custom service needs a key as well, while Ollama is asked without one and has its name put
    // in front of the model's in the label.
    const Case cases[] = {
        {"offline preset", AIProviderPreset::localSmart, url, "sk-key", std::nullopt},
        {"empty endpoint", AIProviderPreset::openAI, "", "sk-key", std::nullopt},
        {"endpoint of a blank", AIProviderPreset::ollama, " ", "", std::nullopt},
        {"blank key for OpenAI", AIProviderPreset::openAI, url, " \n ", std::nullopt},
        {"no key for the custom service", AIProviderPreset::customOpenAICompatible, url, "", std::nullopt},
        {"OpenAI with a key", AIProviderPreset::openAI, url, "sk-key", QStringLiteral("gpt-test")},
        {"custom service with a key", AIProviderPreset::customOpenAICompatible, url, "sk-key",
         QStringLiteral("gpt-test")},
        {"Ollama without a key", AIProviderPreset::ollama, url, "", QStringLiteral("Ollama (gpt-test)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server outlives the single row and its requests add up, so each row compares with
        // the count before its own call.
        const qsizetype before = server.requests().size();
        // Queued for offline rows too, so a mistaken request would get an answer. All replies are
        // alike, so it does not matter which of them a later row receives.
        server.enqueue(FakeHttpServer::Response::json(chatReply("feat: from the model")));
        const GeneratedCommitDraft draft =
            service.generate(files, QString(), conventional, c.provider, c.endpoint, QStringLiteral("gpt-test"), c.key);
        if (c.label) {
            EXPECT_EQ(server.requests().size(), before + 1);
            // The reply is a single line, so it becomes the subject and the body stays empty.
            EXPECT_EQ(draft, (GeneratedCommitDraft{"feat: from the model", "", *c.label}));
        } else {
            EXPECT_EQ(server.requests().size(), before);
            EXPECT_EQ(draft, AICommitMessageService::generateLocally(files, conventional));
        }
    }
}

// Uses Ollama, which needs no key, to show that a key which is present is still sent.
TEST_F(CommitMessageRoadTest, SendsTheKeyAsStoredAndAFailureHasNoOfflineFallback) {
    server.enqueue(FakeHttpServer::Response::json(R"({"error":"down"})", 503));
    try {
        service.generate(files, QString(), conventional, AIProviderPreset::ollama,
                         server.url(QStringLiteral("/v1/chat/completions")).toString(), QString(),
                         QStringLiteral(" sk-x"));
        // Reached only if generate returns normally, for instance with an offline draft. The catch
        // block then checks that the message carries the status and the reply's body unchanged.
        ADD_FAILURE() << "the failure is thrown";
    } catch (const AIServiceError& error) {
        EXPECT_EQ(error.errorDescription(), R"(AI provider error (503): {"error":"down"})");
    }
    // An ASSERT, because first() on an empty list is not allowed. The exact count also shows that
    // the failed request was not repeated.
    ASSERT_EQ(server.requests().size(), 1);
    // The two blanks are the one after "Bearer" and the key's own leading one.
    EXPECT_EQ(server.requests().first().header("authorization"), "Bearer  sk-x") << "the key is sent as stored";
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().first().body).object().value("model"), "")
        << "an empty model is sent as it is";
}
