#include "ModelPathFixture.h"

namespace {

const QString lowRisk = QStringLiteral(
    "Low-risk localized change. Configure OpenAI or Ollama in Settings \u2192 AI for deeper semantic explanations.");

QString fileDiff(const QString& path, const QStringList& added, int removed = 0) {
    QString diff = QStringLiteral("diff --git a/%1 b/%1\n--- a/%1\n+++ b/%1\n@@ -1 +1 @@\n context\n").arg(path);
    for (int i = 0; i < removed; ++i) diff += QStringLiteral("-gone\n");
    for (const QString& line : added) diff += u'+' + line + u'\n';
    return diff;
}

AIExplainResult explainOffline(const QString& diff, const QString& metadata = QString()) {
    return AICommitMessageService::runLocalExplain(QStringLiteral("Fix it"), metadata, diff);
}

} // namespace

TEST(OfflineExplain, DescribesAnEmptyChange) {
    const auto result = explainOffline(QString());
    EXPECT_EQ(result.title, "Fix it");
    EXPECT_EQ(result.headline, "Summary of Fix it");
    EXPECT_EQ(result.summary, "This diff modifies 0 file(s) with 0 inserted and 0 deleted lines.");
    EXPECT_TRUE(result.keyChanges.isEmpty());
    EXPECT_TRUE(result.affectedAreas.isEmpty());
    EXPECT_EQ(result.riskNotes, QStringList{lowRisk});
    EXPECT_FALSE(result.usedLLM);
    EXPECT_EQ(explainOffline(QString(), "Commit abc by Ann").summary, "Commit abc by Ann. Modifies 0 file(s) (+0 / -0).");
}

TEST(OfflineExplain, ReadsFilesAreasAndSymbolsFromTheDiff) {
    const QString diff =
        fileDiff("src/app/a.txt", {"export async function load() {", "struct Foo {", "struct Foo {"}) +
        fileDiff("src/app/util/b.txt", {"def run(x):"}, 2) + fileDiff("README.md", {"text"}) +
        QStringLiteral("--- a/old.c\n+++ /dev/null\n-x\n-y\n") + fileDiff("src/app/a.txt", {"++ b/odd/path"}) +
        fileDiff("Docs/api", {}) + fileDiff("docs/guide", {});
    const auto result = explainOffline(diff);
    EXPECT_EQ(result.affectedAreas, (QStringList{"Docs/api", "README.md", "docs/guide", "odd/path", "src/app"}));
    EXPECT_EQ(result.keyChanges,
              (QStringList{"Touches 6 file(s) with +5 additions and -4 deletions.",
                           "Introduces or updates symbols: load, Foo, run.", "Modified `src/app/a.txt`",
                           "Modified `src/app/util/b.txt`", "Modified `README.md`", "Modified `odd/path`"}));
    EXPECT_EQ(result.headline, "Fix it \u2014 updates 6 file(s) across Docs/api (+5 / -4).");
}

TEST(OfflineExplain, ReadsGitsLinesWhateverBreakCharactersAnAddedLineHolds) {
    struct Case {
        const char* what;
        QChar character;
    };
    for (const Case& c : {Case{"form feed", u'\f'}, Case{"vertical tab", u'\v'}, Case{"lone carriage return", u'\r'},
                          Case{"next line", QChar(0x0085)}, Case{"line separator", QChar(0x2028)},
                          Case{"paragraph separator", QChar(0x2029)}}) {
        SCOPED_TRACE(c.what);
        const QString diff = fileDiff("src/app/a.txt", {"one" + QString(c.character) + "+++ b/ghost.txt",
                                                        "two" + QString(c.character) + "-gone"});
        const auto result = explainOffline(diff);
        EXPECT_EQ(result.keyChanges.value(0), "Touches 1 file(s) with +2 additions and -0 deletions.");
        EXPECT_EQ(result.affectedAreas, QStringList{"src/app"});
    }
}

TEST(OfflineExplain, NotesRisksFromAddedLinesAndTheSizeOfTheChange) {
    const auto lines = [](int count, const QString& text = QStringLiteral("x")) { return QStringList(count, text); };
    struct Case {
        const char* name;
        QString diff;
        QStringList notes;
    };
    const QString network = QStringLiteral(
        "Modifies networking/API logic \u2014 check error handling, timeouts, and offline fallback.");
    const QString credentials =
        QStringLiteral("Touches auth/credentials \u2014 double-check no secrets are logged or hardcoded.");
    const Case cases[] = {
        {"350 lines", fileDiff("a", lines(300), 50), {lowRisk}},
        {"351 lines", fileDiff("a", lines(301), 50),
         {"Large change set (+301/-50) \u2014 consider reviewing file-by-file."}},
        {"351 lines with networking", fileDiff("a", lines(300, "let s = URLSession.shared") + lines(1), 50),
         {network, "Large change set (+301/-50) \u2014 consider reviewing file-by-file."}},
        {"an author variable", fileDiff("a", {"let author = x"}), {credentials}},
        {"removed and context lines set nothing", QStringLiteral("+++ b/a\n-token\n password\n"), {lowRisk}},
        {"every flag once",
         fileDiff("a", {"await go()", "fetch(url)", "UserDefaults.set", "ssh key", "await again"}),
         {"Includes async/concurrency changes \u2014 verify thread safety and cancellation paths.", network,
          "Touches persistence/serialization \u2014 verify backward compatibility with existing user data.",
          credentials}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(explainOffline(c.diff).riskNotes, c.notes);
    }
}

TEST(OfflineExplain, KeepsEightSymbolsAndSixAreas) {
    QStringList declarations;
    for (int i = 0; i < 9; ++i) declarations.append(QStringLiteral("func f%1()").arg(i));
    QString diff = fileDiff("a/b", declarations);
    for (int i = 0; i < 6; ++i) diff += fileDiff(QStringLiteral("m%1/x").arg(i), {});
    const auto result = explainOffline(diff);
    EXPECT_EQ(result.keyChanges[1], "Introduces or updates symbols: f0, f1, f2, f3, f4, f5, f6, f7.");
    EXPECT_EQ(result.affectedAreas, (QStringList{"a/b", "m0/x", "m1/x", "m2/x", "m3/x", "m4/x"}));
}

TEST_F(ModelPathTest, ExplanationReadsTheModelsJSONAndFallsBackOtherwise) {
    reply(QStringLiteral("```json\n") +
          R"({"headline":"H","summary":"S","keyChanges":["1","2","3","4","5","6","7","8","9"],"affectedAreas":null})" +
          QStringLiteral("\n```"));
    const auto result = service.explainCommitOrDiff("Title", "Meta", QString(16'000, u'd'), ollama());
    EXPECT_TRUE(result.usedLLM);
    EXPECT_EQ(result.title, "Title");
    EXPECT_EQ(result.headline, "H");
    EXPECT_EQ(result.keyChanges.size(), 9);
    EXPECT_TRUE(result.affectedAreas.isEmpty());
    EXPECT_TRUE(result.riskNotes.isEmpty());
    const auto [system, user] = messages();
    EXPECT_TRUE(system.endsWith(QStringLiteral("Keep bullets concise (max 6 keyChanges, max 4 riskNotes).")));
    EXPECT_EQ(user, QStringLiteral("Title: Title\nMetadata: Meta\n\nDiff:\n") + QString(15'000, u'd'));

    const auto offline = AICommitMessageService::runLocalExplain("Title", "", "");
    for (const char* body : {R"({"summary":"S"})", R"(} then {)",
                             R"({"headline":"H","summary":"S","riskNotes":[1]})"}) {
        SCOPED_TRACE(body);
        reply(QString::fromUtf8(body));
        const auto fallback = service.explainCommitOrDiff("Title", "", "", ollama());
        EXPECT_FALSE(fallback.usedLLM);
        EXPECT_EQ(fallback.headline, offline.headline);
    }
}
