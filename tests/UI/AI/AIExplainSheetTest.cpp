/*
 * Checks the explanation sheet by putting a state into the fixture's store and reading back which
 * page and widgets the sheet then holds. The state goes in before the sheet is built or while it
 * exists, and the checks follow the setters directly, with no wait between. Widgets are looked up
 * by object name, so renaming one in the sheet breaks these tests. The last test leaves the sheet
 * aside and pins the Markdown text itself, which the copy test relies on for its expected
 * clipboard.
 */
#include "AISheetTestSupport.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/AI/AIExplainSheet.h"
#include "UI/AI/ExplanationMarkdown.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/LineLimitedLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class AIExplainSheetTest : public SheetTest {
protected:
    // Identifies the page in front by its object name. A stacked widget has its current page even
    // before the sheet is shown, so callers need no show().
    QString page(const AIExplainSheet& sheet) const {
        return child<QStackedWidget>(sheet, "explainContent")->currentWidget()->objectName();
    }
};

} // namespace

TEST_F(AIExplainSheetTest, IsBusyThenShowsTheExplanationInItsSections) {
    store->setIsLoadingAIExplain(true);
    AIExplainSheet sheet(*store);
    EXPECT_EQ(page(sheet), "explainBusy");
    // The sheet is not shown in this test, so isVisible() would be false for its children whatever
    // their state; isHidden() reads the child's own flag.
    EXPECT_TRUE(child<CapsuleBadge>(sheet, "explainSourceBadge")->isHidden());
    EXPECT_TRUE(child<QPushButton>(sheet, "copyMarkdownButton")->isHidden());

    // The result goes in before the loading flag drops. The other way round, the store would for a
    // moment hold neither a load nor a result, the state that shows "explainEmpty".
    store->setAiExplainResult(explanation(true));
    store->setIsLoadingAIExplain(false);
    EXPECT_EQ(page(sheet), "explainResult");
    const auto* badge = child<CapsuleBadge>(sheet, "explainSourceBadge");
    EXPECT_EQ(badge->text(), "LLM Analysis");
    EXPECT_FALSE(child<QPushButton>(sheet, "copyMarkdownButton")->isHidden());
    EXPECT_EQ(child<QLabel>(sheet, "explainHeadline")->text(), explanation(true).headline);
    // The counts are those of the lists in explanation(): two areas, three key changes and one
    // risk note.
    EXPECT_EQ(sheet.findChildren<CapsuleBadge*>("areaChip").size(), 2);
    EXPECT_EQ(sheet.findChildren<QWidget*>("keyChange").size(), 3);
    EXPECT_EQ(sheet.findChildren<QWidget*>("riskNote").size(), 1);
}

TEST_F(AIExplainSheetTest, AnOfflineExplanationWithoutListsShowsOnlyItsSummary) {
    // Headline and summary stay filled; just the three lists are emptied, so what disappears below
    // is due to them.
    AIExplainResult bare = explanation(false);
    bare.keyChanges.clear();
    bare.affectedAreas.clear();
    bare.riskNotes.clear();
    store->setAiExplainResult(bare);
    AIExplainSheet sheet(*store);
    const auto* badge = child<CapsuleBadge>(sheet, "explainSourceBadge");
    EXPECT_EQ(badge->text(), "Local Semantic Analyzer");
    EXPECT_EQ(badge->tint(), KelvoTheme::cobalt());
    EXPECT_NE(sheet.findChild<QWidget*>("summaryCard"), nullptr);
    EXPECT_TRUE(sheet.findChildren<CapsuleBadge*>("areaChip").isEmpty());
    EXPECT_TRUE(sheet.findChildren<QWidget*>("keyChange").isEmpty());
    // The box around the notes must be absent too, not merely empty.
    EXPECT_EQ(sheet.findChild<QWidget*>("riskBox"), nullptr);
}

TEST_F(AIExplainSheetTest, AChangeThatCouldNotBeReadShowsWhy) {
    store->setIsLoadingAIExplain(true);
    AIExplainSheet sheet(*store);
    // The failure arrives while the load still runs and no result was stored, so the failure is
    // all the sheet has to show once the flag drops.
    store->setAiExplainFailure(QStringLiteral("fatal: bad object 0000000"));
    store->setIsLoadingAIExplain(false);
    EXPECT_EQ(page(sheet), "explainFailure");
    EXPECT_EQ(child<LineLimitedLabel>(sheet, "explainFailureText")->fullText(), "fatal: bad object 0000000");
    EXPECT_TRUE(child<QPushButton>(sheet, "copyMarkdownButton")->isHidden()) << "nothing to copy";
}

TEST_F(AIExplainSheetTest, WithNothingToShowItSaysSo) {
    AIExplainSheet sheet(*store);
    EXPECT_EQ(page(sheet), "explainEmpty");
}

TEST_F(AIExplainSheetTest, CopiesTheExplanationAsMarkdownEachTime) {
    store->setAiExplainResult(explanation(false));
    AIExplainSheet sheet(*store);
    for (int round = 1; round <= 2; ++round) {
        // Overwritten before each click, so the second round cannot pass on the text that the
        // first one left behind.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        child<QPushButton>(sheet, "copyMarkdownButton")->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), explanationMarkdown(explanation(false)));
        // One more toast per click: 1 after the first round, 2 after the second. The assertion
        // also ends the test before last() could be called on an empty list.
        ASSERT_EQ(toasts.size(), round);
        EXPECT_EQ(toasts.last().title, "Copied Markdown explanation");
        EXPECT_EQ(toasts.last().symbol, "doc.on.doc");
        EXPECT_FALSE(toasts.last().isError);
    }
}

TEST_F(AIExplainSheetTest, EscapeClosesItInEveryState) {
    // The store holds neither result nor failure here, so the second round closes the sheet in its
    // empty state.
    for (const bool busy : {true, false}) {
        store->setIsLoadingAIExplain(busy);
        AIExplainSheet sheet(*store);
        sheet.show();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_FALSE(sheet.isVisible()) << busy;
    }
}

TEST(ExplanationMarkdown, WritesTheHeadlineSummaryAndBothLists) {
    // List items are joined by line breaks, with none after the last one. Title, affected areas
    // and the LLM flag do not appear in the text.
    EXPECT_EQ(explanationMarkdown(explanation(true)),
              QStringLiteral("### Adds a login form that checks the password before sending it.\n\n"
                             "Commit a1b2c3d by Ann. Modifies 3 file(s) (+80 / -12).\n\n**Key Changes:**\n"
                             "- Touches 3 file(s) with +80 additions and -12 deletions.\n"
                             "- Introduces or updates symbols: LoginForm, validate.\n"
                             "- Modified `src/ui/LoginForm.cpp`\n\n**Review Notes:**\n"
                             "- Touches auth/credentials \u2014 double-check no secrets are logged or hardcoded."));
    // An empty result keeps the whole frame: the heading mark and both list titles stay, with
    // nothing between them.
    EXPECT_EQ(explanationMarkdown(AIExplainResult{}), "### \n\n\n\n**Key Changes:**\n\n\n**Review Notes:**\n");
}
