/*
 * Drives the rebase planner through its buttons and message field against a real repository, then
 * compares the resulting history with git's. The store is told of the base commit first and the
 * sheet is then built on that store. Its entries arrive later, so a test that works on the plan
 * waits for three of them before it clicks anything. Starting the plan runs the rebase in the
 * background, and the sheet hides once that has ended.
 */
#include "Core/State/StoreActionTestSupport.h"
#include "UI/ConflictResolution/InteractiveRebaseSheet.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/EditorRoundTrip.h"
#include "support/TempRepo.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

namespace {


// A base commit with commits "one", "two" and "three" after it, the planner opened on the base.
class InteractiveRebaseSheetTest : public StoreActionTest {
protected:
    void SetUp() override {
        StoreActionTest::SetUp();
        base.sha = repo.commitFile("base.txt", "base\n", "base");
        base.subject = "base";
        for (const char* name : {"one", "two", "three"})
            repo.commitFile(QString::fromLatin1(name) + ".txt", "x\n", QString::fromLatin1(name));
        // The commits are made behind the store's back, so it has to reload before a planner is
        // opened on it.
        refreshAndWait(*store);
    }
    void TearDown() override {
        // The sheet was built on the store, so it is destroyed before the base class tears down.
        sheet.reset();
        StoreActionTest::TearDown();
    }

    // Returns without waiting for the entries. The store keeps the chosen base until the planner
    // is closed, which the tests read back through interactiveRebaseBaseCommit().
    InteractiveRebaseSheet& open(const Commit& onto) {
        store->openInteractiveRebase(onto);
        sheet = std::make_unique<InteractiveRebaseSheet>(*store, onto);
        sheet->show();
        return *sheet;
    }
    QString footer() const { return sheet->findChild<QLabel*>("rebaseFooterLabel")->text(); }
    QPushButton* button(const char* name) const { return sheet->findChild<QPushButton*>(name); }

    Commit base;
    std::unique_ptr<InteractiveRebaseSheet> sheet;
};

}  // namespace

TEST_F(InteractiveRebaseSheetTest, ShowsThePlanAndItsRules) {
    open(base);
    ASSERT_TRUE(waitFor([&] { return sheet->entries().size() == 3; }));
    EXPECT_EQ(sheet->findChild<QLabel*>("rebaseSubtitleLabel")->text(),
              QStringLiteral("Replaying 3 commit(s) onto %1 \u2014 \u201Cbase\u201D").arg(base.sha.left(7)));
    EXPECT_EQ(footer(), "Plan: 3 kept");
    EXPECT_TRUE(button("startRebaseButton")->isEnabled());

    button("squashAllButton")->click();
    EXPECT_EQ(sheet->entries()[0].action, InteractiveRebaseAction::reword);
    EXPECT_EQ(sheet->entries()[0].customMessage, "one\n- two\n- three");
    // Folding still counts as keeping, so the footer reads the same as before the squash.
    EXPECT_EQ(footer(), "Plan: 3 kept");

    // Reset discards the squash and its combined message, back to the entries the store loaded.
    button("resetPlanButton")->click();
    EXPECT_EQ(sheet->entries(), store->interactiveRebaseEntries());
}

TEST_F(InteractiveRebaseSheetTest, StartsThePlanAndCloses) {
    open(base);
    ASSERT_TRUE(waitFor([&] { return sheet->entries().size() == 3; }));
    button("squashAllButton")->click();
    button("startRebaseButton")->click();
    EXPECT_TRUE(waitFor([&] { return !sheet->isVisible(); }));
    // Three commits have become one. Its message has no blank line, so git takes all three lines
    // as the subject and joins them with spaces.
    EXPECT_EQ(repo.logSubjects(base.sha + "..HEAD"), QStringList{"one - two - three"});
}

// A message field keeps every character shown, typed, pasted or copied, and the rebase commits what plain
// git commits from it.
TEST_F(InteractiveRebaseSheetTest, AMessageFieldKeepsEveryCharacterUpToTheCommit) {
    open(base);
    ASSERT_TRUE(waitFor([&] { return sheet->entries().size() == 3; }));
    button("squashAllButton")->click();
    const QString message = sheet->entries()[0].customMessage;
    auto* field = sheet->findChild<QPlainTextEdit*>("rebaseMessageField");
    ASSERT_TRUE(field);
    // The message is read back from the plan rather than from the field, so the check covers what
    // the rebase will be given.
    EditorRoundTrip::expectKeepsEveryCharacter(*field, message, [&] { return sheet->entries()[0].customMessage; });
    button("startRebaseButton")->click();
    ASSERT_TRUE(waitFor([&] { return !sheet->isVisible(); }));
    // Git stores the message it was given as plain git would (it takes U+FDD0 for no UTF-8 and re-encodes it).
    TempRepo twin;
    // The expected message is the squash message with the sample line at its end, so the
    // comparison relies on the round trip leaving the plan's message in that state.
    twin.commitFile("a.txt", "x\n", message + UnicodeSample::oneLineOfTroublemakers());
    // Percent-encoding compares the messages byte by byte and makes invisible characters legible
    // in a failure; spaces and line feeds stay as they are.
    EXPECT_EQ(repo.runGit({"log", "-1", "--format=%B"}).standardOutput.toPercentEncoding(" \n").toStdString(),
              twin.runGit({"log", "-1", "--format=%B"}).standardOutput.toPercentEncoding(" \n").toStdString());
}

TEST_F(InteractiveRebaseSheetTest, WithNothingAfterTheBaseItSaysSoAfterItsWait) {
    Commit head;
    // With HEAD itself as the base, no commits follow it and the plan stays empty.
    head.sha = repo.head();
    head.subject = "three";
    open(head);
    auto* empty = sheet->findChild<ContentUnavailableView*>("noCommitsView");
    ASSERT_TRUE(empty);
    // This has to be checked before any wait, while the load has not yet been reported.
    EXPECT_FALSE(empty->isVisible()) << "loading first";
    EXPECT_TRUE(waitFor([&] { return empty->isVisible(); }));
    EXPECT_TRUE(empty->description().contains(head.sha.left(7)));
    EXPECT_FALSE(button("startRebaseButton")->isEnabled());
    button("cancelButton")->click();
    EXPECT_FALSE(store->interactiveRebaseBaseCommit().has_value());
}

TEST_F(InteractiveRebaseSheetTest, NeitherCancelNorEscapeClosesItWhileItsRebaseRuns) {
    open(base);
    ASSERT_TRUE(waitFor([&] { return sheet->entries().size() == 3; }));
    EXPECT_TRUE(button("cancelButton")->isEnabled());
    button("startRebaseButton")->click();

    // The checks from here to the wait below must come right after the click: waiting lets the
    // rebase finish, and the sheet would then close by itself.
    EXPECT_FALSE(button("cancelButton")->isEnabled());
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(store->interactiveRebaseBaseCommit().has_value()) << "the planner stays until its rebase is reported";

    EXPECT_TRUE(waitFor([&] { return !sheet->isVisible(); }));
    EXPECT_FALSE(store->interactiveRebaseBaseCommit().has_value());
    // The plan was left untouched, so the same three commits remain, listed newest first.
    EXPECT_EQ(repo.logSubjects(base.sha + "..HEAD"), (QStringList{"three", "two", "one"}));
}
