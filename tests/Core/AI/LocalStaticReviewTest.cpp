#include <gtest/gtest.h>

#include "Core/AI/AICommitMessageService.h"

#include <QStringList>

namespace {

using Severity = AICodeReviewFinding::Severity;

// A diff of one file whose added lines are `added`.
QString diffAdding(const QStringList& added, const QString& path = QStringLiteral("src/app.js")) {
    QString diff = QStringLiteral("diff --git a/%1 b/%1\nindex 1..2 100644\n--- a/%1\n+++ b/%1\n@@ -1 +1,%2 @@\n")
                       .arg(path)
                       .arg(added.size());
    for (const QString& line : added) diff += u'+' + line + u'\n';
    return diff;
}

QList<QPair<Severity, QString>> findingsOf(const AICodeReviewResult& result) {
    QList<QPair<Severity, QString>> found;
    for (const AICodeReviewFinding& finding : result.findings) found.append({finding.severity, finding.title});
    return found;
}

const QString secret = QStringLiteral("Possible Secret or Credential Detected");
const QString force = QStringLiteral("Crash-prone Force Operation");
const QString debug = QStringLiteral("Leftover Debug Statement");
const QString marker = QStringLiteral("Unresolved TODO / FIXME Marker");

} // namespace

TEST(LocalStaticReview, FindsEachKindOfMistakeInAddedLinesOnly) {
    struct Case {
        const char* line;
        QList<QPair<Severity, QString>> findings;
    };
    const Case cases[] = {
        {"const key = \"sk-abc123\";", {{Severity::critical, secret}}},
        {"token: ghp_0123456789", {{Severity::critical, secret}}},
        {"-----BEGIN PRIVATE KEY-----", {{Severity::critical, secret}}},
        {"password = hunter2", {{Severity::critical, secret}}},
        {"let x = try! load()", {{Severity::warning, force}}},
        {"    print(value)", {{Severity::warning, debug}}},
        {"x = 1;print(value)", {}},
        {"x = 1; print(value)", {{Severity::warning, debug}}},
        {"if (a) console.log(a)", {{Severity::warning, debug}}},
        {"let y = try! f() // TODO: handle", {{Severity::warning, force}, {Severity::suggestion, marker}}},
        {"// todo fixme hack in lower case", {}},
        {"// HACK around the driver", {{Severity::suggestion, marker}}},
        {"plain code", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const AICodeReviewResult result = AICommitMessageService::runLocalStaticReview(diffAdding({c.line}));
        EXPECT_EQ(findingsOf(result), c.findings);
        EXPECT_FALSE(result.usedLLM);
        for (const AICodeReviewFinding& finding : result.findings) EXPECT_EQ(finding.file, "src/app.js");
    }
}

TEST(LocalStaticReview, NamesTheCredentialMarkerButNeverRepeatsTheSecret) {
    const QString line = QStringLiteral("   const apiKey = \"sk-live-9f8e7d6c5b4a\";  ");
    const auto result = AICommitMessageService::runLocalStaticReview(diffAdding({line}));
    ASSERT_EQ(result.findings.size(), 1);
    const QString detail = result.findings.first().detail;
    EXPECT_TRUE(detail.startsWith(QStringLiteral("Added line contains 'sk-': const apiKey = \"sk-"))) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(QStringLiteral(". Move secrets to the system keyring or environment variables before committing.")));
    EXPECT_FALSE(detail.contains(QStringLiteral("9f8e7d6c5b4a"))) << detail.toStdString();

    // Another secret before the reported marker is masked as well.
    const auto two = AICommitMessageService::runLocalStaticReview(
        diffAdding({QStringLiteral("ghp_secretvalue = sk-other")}));
    ASSERT_EQ(two.findings.size(), 1);
    EXPECT_TRUE(two.findings.first().detail.startsWith(QStringLiteral("Added line contains 'sk-'")));
    EXPECT_FALSE(two.findings.first().detail.contains(QStringLiteral("secretvalue")));
}

TEST(LocalStaticReview, QuotesTheTrimmedLineCutToItsLimit) {
    const QString longLine = QStringLiteral("\t// TODO ") + QString(200, u'x');
    const auto result = AICommitMessageService::runLocalStaticReview(diffAdding({longLine}));
    ASSERT_EQ(result.findings.size(), 1);
    EXPECT_EQ(result.findings.first().detail, longLine.trimmed().left(110));
}

TEST(LocalStaticReview, CountsLinesAndWarnsOfALargeDeletion) {
    struct Case {
        int removed;
        int added;
        bool warns;
    };
    for (const Case& c : {Case{201, 66, true}, Case{200, 0, false}, Case{300, 100, false}}) {
        SCOPED_TRACE(c.removed);
        QString diff = QStringLiteral("--- a/f\n+++ b/f\n");
        for (int i = 0; i < c.removed; ++i) diff += QStringLiteral("-old\n");
        for (int i = 0; i < c.added; ++i) diff += QStringLiteral("+new\n");
        const auto result = AICommitMessageService::runLocalStaticReview(diff);
        ASSERT_EQ(result.findings.size(), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(result.findings.first().title, QStringLiteral("Large Deletion (201 lines removed)"));
            EXPECT_EQ(result.findings.first().file, "Working Copy");
            EXPECT_EQ(result.findings.first().severity, Severity::warning);
            EXPECT_EQ(result.summary, "Found 1 item(s) across +66/-201 lines via local static analyzer.");
        }
    }
}

TEST(LocalStaticReview, ReadsHeadersAsGitPrintsThem) {
    // A removed line whose own text begins with two hyphens reads as a header and is not counted; the new
    // side of a deleted file (/dev/null) and headers without the "b/" prefix name no file.
    const QString diff = QStringLiteral(
        "--- a/gone.js\n+++ /dev/null\n@@ -1 +0,0 @@\n--- removed comment\n-x\n"
        "--- old/a.js\n+++ new/a.js\n+print(a)\n");
    const auto result = AICommitMessageService::runLocalStaticReview(diff);
    ASSERT_EQ(result.findings.size(), 1);
    EXPECT_EQ(result.findings.first().file, "Working Copy");
    EXPECT_EQ(result.summary, QStringLiteral("Found 1 item(s) across +1/-1 lines via local static analyzer."));
}

TEST(LocalStaticReview, KeepsTheFirstSixteenFindingsAndPassesAnEmptyDiff) {
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines.append(QStringLiteral("// TODO %1").arg(i));
    const auto capped = AICommitMessageService::runLocalStaticReview(diffAdding(lines));
    ASSERT_EQ(capped.findings.size(), 16);
    EXPECT_EQ(capped.findings.last().detail, "// TODO 15");
    EXPECT_EQ(capped.summary, "Found 16 item(s) across +20/-0 lines via local static analyzer.");

    const auto empty = AICommitMessageService::runLocalStaticReview(QString());
    EXPECT_TRUE(empty.findings.isEmpty());
    EXPECT_EQ(empty.summary, QStringLiteral("Static pre-commit scan passed across +0/-0 lines with no obvious issues. "
                                            "Configure an LLM in Settings \u2192 AI for deep semantic review."));
}
