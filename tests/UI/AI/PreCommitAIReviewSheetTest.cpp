/*
 * Checks the review sheet against the states the store can hold: a running review, a result with
 * or without findings, and a failure. Most tests set the store first and then build the sheet; the
 * progress test changes the store under an existing sheet to see it follow. Page, badges and
 * finding rows are found by object name and compared with the values that went in. The sheet is
 * shown just where layout or key presses matter.
 */
#include "AISheetTestSupport.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/AI/PreCommitAIReviewSheet.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/Sheets/ElidedLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {


class PreCommitAIReviewSheetTest : public SheetTest {
protected:
    // Reads the page from the stack inside the sheet, which works whether or not the sheet is on
    // screen.
    QString page(const PreCommitAIReviewSheet& sheet) const {
        return child<QStackedWidget>(sheet, "reviewBody")->currentWidget()->objectName();
    }
    // Collects the titles in the order of the sheet's child widgets, which the order check below
    // depends on. Without findings the list is empty.
    QStringList findingTitles(const PreCommitAIReviewSheet& sheet) const {
        QStringList titles;
        for (const QLabel* title : sheet.findChildren<QLabel*>("findingTitle")) titles.append(title->text());
        return titles;
    }
};

} // namespace

TEST_F(PreCommitAIReviewSheetTest, ShowsProgressWhileAReviewRuns) {
    store->setIsRunningAIReview(true);
    PreCommitAIReviewSheet sheet(*store);
    EXPECT_EQ(page(sheet), "reviewProgress");
    EXPECT_TRUE(child<CapsuleBadge>(sheet, "reviewSourceBadge")->isHidden());
    // Rescan is locked while a review runs and is expected to open again once the flag drops.
    EXPECT_FALSE(child<QPushButton>(sheet, "rescanButton")->isEnabled());

    // The warning deliberately precedes the critical finding: a sheet that sorted by severity
    // would give "Second", "First" and fail the order check. The result is stored before the
    // running flag drops, so the review does not end with nothing to show.
    store->setAiReviewResult(reviewWith({finding(AICodeReviewFinding::Severity::warning, "First"), finding(AICodeReviewFinding::Severity::critical, "Second")},
                                        true));
    store->setIsRunningAIReview(false);
    EXPECT_EQ(page(sheet), "reviewResult");
    EXPECT_TRUE(child<QPushButton>(sheet, "rescanButton")->isEnabled());
    const auto* badge = child<CapsuleBadge>(sheet, "reviewSourceBadge");
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->text(), "LLM Audit");
    // The accent colour depends on the palette, so the expected value is computed from the sheet's
    // own one.
    EXPECT_EQ(badge->tint(), StandardColors::accent(sheet.palette()));
    EXPECT_EQ(findingTitles(sheet), (QStringList{"First", "Second"})) << "in the order given";
    EXPECT_EQ(sheet.findChild<QWidget*>("allClearCard"), nullptr);
}

TEST_F(PreCommitAIReviewSheetTest, AnOfflineResultWithoutFindingsIsAllClear) {
    // An empty findings list is still a result. That is what separates the all-clear card from a
    // failure, where no result exists.
    store->setAiReviewResult(AICodeReviewResult{
        .summary = QStringLiteral("Working copy has no textual diff to review."), .usedLLM = false, .findings = {}});
    PreCommitAIReviewSheet sheet(*store);
    const auto* badge = child<CapsuleBadge>(sheet, "reviewSourceBadge");
    EXPECT_EQ(badge->text(), "Local Static Scan");
    EXPECT_EQ(badge->tint(), KelvoTheme::aquamarine());
    EXPECT_EQ(child<QLabel>(sheet, "reviewSummary")->text(), "Working copy has no textual diff to review.");
    EXPECT_NE(child<QWidget>(sheet, "allClearCard"), nullptr);
    EXPECT_TRUE(findingTitles(sheet).isEmpty());
}

TEST_F(PreCommitAIReviewSheetTest, AFailureShowsGitsErrorAndNoAllClear) {
    store->setAiReviewFailure(QStringLiteral("fatal: index file corrupt"));
    PreCommitAIReviewSheet sheet(*store);
    EXPECT_EQ(page(sheet), "reviewFailure");
    EXPECT_EQ(child<LineLimitedLabel>(sheet, "reviewFailureText")->fullText(), "fatal: index file corrupt");
    EXPECT_TRUE(child<CapsuleBadge>(sheet, "reviewSourceBadge")->isHidden());
    // A review that failed has found nothing either, but it must not look like a clean one.
    EXPECT_EQ(sheet.findChild<QWidget*>("allClearCard"), nullptr);
}

TEST_F(PreCommitAIReviewSheetTest, AFindingShowsItsFileOnOneLineAndItsSeverity) {
    // Each of the 20 letters becomes "deep/", which makes 100 characters, or 108 with "src/" and
    // "x.js": far too long for the row.
    const QString longPath = QStringLiteral("src/") + QString(20, u'd').replace(u'd', QStringLiteral("deep/")) + "x.js";
    store->setAiReviewResult(reviewWith({finding(AICodeReviewFinding::Severity::critical, "Leak", longPath),
                                         finding(AICodeReviewFinding::Severity::suggestion, "Note", QStringLiteral("Working Copy"))},
                                        false));
    PreCommitAIReviewSheet sheet(*store);
    // Showing the sheet lays it out; before that, the width checked below would mean nothing.
    sheet.show();
    const auto files = sheet.findChildren<ElidedLabel*>("findingFile");
    ASSERT_EQ(files.size(), 2);
    // text() must still give the complete path, although the row has room for just part of it.
    EXPECT_EQ(files[0]->text(), longPath);
    EXPECT_LE(files[0]->width(), 220) << "elided, not widening the row";
    EXPECT_EQ(files[1]->text(), "Working Copy");
    const auto badges = sheet.findChildren<CapsuleBadge*>("severityBadge");
    // Guards the indexing below. Badges are expected in the order of the findings, critical first.
    ASSERT_EQ(badges.size(), 2);
    EXPECT_EQ(badges[0]->text(), "Critical");
    EXPECT_EQ(badges[0]->tint(), KelvoTheme::coralSignal());
    EXPECT_EQ(badges[1]->text(), "Suggestion");
}

TEST_F(PreCommitAIReviewSheetTest, ReturnClosesTheSheetAlsoDuringAReview) {
    store->setIsRunningAIReview(true);
    PreCommitAIReviewSheet sheet(*store);
    sheet.show();
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    // Tells apart the two ways a dialog can end: Return must accept it, while a rejected dialog
    // would report QDialog::Rejected.
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}
