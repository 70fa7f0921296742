// Renders the review and explanation sheets in each of their states, light and dark. Each test checks
// that the sheet renders at its size; with KELVO_SCREENSHOT_DIR set (see scripts/screenshots) it also saves
// the image there, to be looked at.

#include "AISheetTestSupport.h"

#include "UI/AI/AIExplainSheet.h"
#include "UI/AI/PreCommitAIReviewSheet.h"
#include "UI/AppearanceScreenshots.h"
#include "UI/ScreenshotSupport.h"

#include <QImage>

#include <functional>

namespace {

using Severity = AICodeReviewFinding::Severity;

// Takes a factory rather than a finished sheet, because every appearance gets a sheet of its own,
// built after that appearance has been set up and destroyed before the next pass.
class AISheetsScreenshots : public SheetTest {
protected:
    // Builds the sheet for the store's state and renders it in the light and the dark appearance.
    void render(const std::function<QDialog*()>& makeSheet, const QString& name) {
        inEachAppearance([&](const QString& suffix) {
            // Takes over the raw pointer from the factory, so the sheet is deleted at the end of
            // the pass.
            std::unique_ptr<QDialog> sheet(makeSheet());
            sheet->show();
            // The condition is never true, so this waits for the full time instead of ending
            // early.
            waitFor([] { return false; }, std::chrono::milliseconds(150));  // layouts and deferred deletes
            const QString file = name + suffix;
            const QImage image = ScreenshotSupport::save(*sheet, file);
            // Dividing by the pixel ratio gives the size in logical pixels: at a ratio of 2, an
            // image of 1280 x 1000 counts as 640 x 500.
            EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(640, 500)) << file.toStdString();
        });
    }
    void renderReview(const QString& name) {
        render([&] { return new PreCommitAIReviewSheet(*store); }, name);
    }
    void renderExplanation(const QString& name) {
        render([&] { return new AIExplainSheet(*store); }, name);
    }
};

} // namespace

TEST_F(AISheetsScreenshots, ReviewSheet) {
    // One store serves the whole sequence, so each step has to undo what would carry over into the
    // next picture.
    store->setIsRunningAIReview(true);
    renderReview("ai-review-running");
    store->setIsRunningAIReview(false);

    // Covers the three severities, a long path and a long detail in one picture. The middle
    // finding is written out in full because finding() would derive its detail from the title.
    store->setAiReviewResult(reviewWith(
        {finding(Severity::critical, "Possible Secret or Credential Detected",
                 "src/services/payments/providers/stripe/StripeClientConfiguration.ts"),
         {.severity = Severity::warning,
          .file = "src/app.js",
          .title = "Leftover Debug Statement",
          .detail = "Found `console.log(` in added code: console.log(\"payload\", payload, headers, response.body, "
                    "retries)."},
         finding(Severity::suggestion, "Unresolved TODO / FIXME Marker", "Working Copy")},
        true));
    renderReview("ai-review-findings");

    QList<AICodeReviewFinding> sixteen;
    // Titles run from "Finding 1" to "Finding 16", so a missing or misplaced row can be seen in
    // the image.
    for (int i = 0; i < 16; ++i) sixteen.append(finding(Severity::warning, QStringLiteral("Finding %1").arg(i + 1)));
    store->setAiReviewResult(reviewWith(sixteen, false));
    renderReview("ai-review-sixteen");

    store->setAiReviewResult(AICodeReviewResult{
        .summary = "Working copy has no textual diff to review.", .usedLLM = false, .findings = {}});
    renderReview("ai-review-all-clear");

    // Drops the all-clear result first, so the store holds a failure alone.
    store->setAiReviewResult(std::nullopt);
    store->setAiReviewFailure(QStringLiteral("fatal: index file corrupt"));
    renderReview("ai-review-failure");
}

TEST_F(AISheetsScreenshots, ExplainSheet) {
    // Has to come first, while the store still has no load, result or failure.
    renderExplanation("ai-explain-empty");

    store->setIsLoadingAIExplain(true);
    renderExplanation("ai-explain-busy");
    store->setIsLoadingAIExplain(false);

    store->setAiExplainResult(explanation(true));
    renderExplanation("ai-explain-llm");

    // Longer lists than the LLM picture: six key changes instead of three, and two risk notes
    // instead of one.
    AIExplainResult offline = explanation(false);
    offline.keyChanges.append({"Modified `src/auth/Session.cpp`", "Modified `src/auth/Token.cpp`",
                               "Modified `tests/auth/SessionTest.cpp`"});
    offline.riskNotes.append("Large change set (+420/-35) \u2014 consider reviewing file-by-file.");
    store->setAiExplainResult(offline);
    renderExplanation("ai-explain-offline");

    // Starts again from a new explanation(), since offline has been extended; headline and summary
    // remain as the content.
    AIExplainResult bare = explanation(false);
    bare.keyChanges.clear();
    bare.affectedAreas.clear();
    bare.riskNotes.clear();
    store->setAiExplainResult(bare);
    renderExplanation("ai-explain-bare");

    // As in the review sequence, the old result is removed before the failure is set.
    store->setAiExplainResult(std::nullopt);
    store->setAiExplainFailure(QStringLiteral("fatal: bad object 0000000000000000000000000000000000000000"));
    renderExplanation("ai-explain-failure");
}
