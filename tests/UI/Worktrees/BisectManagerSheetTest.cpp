/*
 * Checks the bisect sheet against states placed directly in the store, so no real repository or
 * git run is involved. Each test loads a made-up history, builds the sheet from it and reads the
 * widgets by object name. With no session the sheet shows a form for the bad and good commits;
 * with an active one it shows the commit under test or the answer. Store changes made while a
 * sheet is open must reach its widgets without rebuilding it.
 */
#include "UI/Sheets/SheetTestSupport.h"

#include "UI/Worktrees/BisectManagerSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class BisectManagerSheetTest : public SheetTest {
protected:
    // A repository whose loaded history holds `count` commits, newest first.
    void loadHistory(int count) {
        QList<Commit> commits;
        // Counting down puts the highest number first, so c1 is the oldest commit. The number is
        // padded with "a" to the 40 characters of a full hash: commit 3 becomes 39 times "a" and
        // then "3".
        for (int number = count; number >= 1; --number)
            commits.append(Commit{.sha = QStringLiteral("%1").arg(number, 40, 10, QChar(u'a')),
                                  .subject = QStringLiteral("c%1").arg(number)});
        const RepositoryItem repository{.name = "app", .localPath = "/nonexistent", .commits = commits};
        store->setRepositories({repository});
        store->setActiveRepositoryID(repository.id);
    }
};

}  // namespace

TEST_F(BisectManagerSheetTest, TheGoodCommitPickerOffersTheOlderLoadedCommitsOldestByDefault) {
    struct Case { int commits; int pickerItems; QString defaultSubject; };
    // The first picker entry is the prompt and the newest commit is not offered. Five commits
    // therefore give the prompt and c4 to c1, five entries. With 100 the list stops at 80 entries:
    // the prompt and the 79 commits c99 to c21, which makes c21 the default.
    for (const Case& c : {Case{0, 1, ""}, Case{1, 1, ""}, Case{5, 5, "c1"}, Case{100, 80, "c21"}}) {
        loadHistory(c.commits);
        BisectManagerSheet sheet(*store);
        auto* picker = child<QComboBox>(sheet, "goodCommitPicker");
        EXPECT_EQ(picker->count(), c.pickerItems) << c.commits;
        EXPECT_EQ(picker->itemText(0), "Choose known good commit\u2026");
        // Takes the part after the dash, which is the subject. The prompt has no such dash, so it
        // yields an empty string, as expected for histories with nothing to offer.
        EXPECT_EQ(picker->currentText().section(QStringLiteral(" \u2014 "), 1), c.defaultSubject) << c.commits;
        EXPECT_EQ(child<QPushButton>(sheet, "startBisectButton")->isEnabled(), c.commits > 1) << c.commits;
    }
}

TEST_F(BisectManagerSheetTest, TheStartButtonWaitsForABadRefAGoodCommitAndNoRunningOperation) {
    loadHistory(3);
    BisectManagerSheet sheet(*store);
    present(sheet);
    auto* bad = child<QLineEdit>(sheet, "badRefField");
    auto* start = child<QPushButton>(sheet, "startBisectButton");
    EXPECT_EQ(bad->text(), "HEAD");
    EXPECT_TRUE(start->isEnabled());
    // A ref made only of spaces and tabs counts as missing.
    retype(*bad, " \t ");
    EXPECT_FALSE(start->isEnabled());
    // With a usable ref back in the field, only the running operation can be what disables the
    // button below.
    retype(*bad, "main");
    const GitOperationToken busy = store->beginGitOperation();
    EXPECT_FALSE(start->isEnabled());
}

TEST_F(BisectManagerSheetTest, TheSessionShowsTheCommitUnderTestThenTheAnswerUntilReset) {
    loadHistory(3);
    const QString tested(40, u'b');
    store->setBisectState(BisectState{.isActive = true, .currentSHA = tested, .currentSubject = "Refactor parser"});
    BisectManagerSheet sheet(*store);
    present(sheet);
    EXPECT_FALSE(child<QWidget>(sheet, "badRefField")->isVisible());
    EXPECT_EQ(child<QLabel>(sheet, "commitCaption")->text(), "Testing Commit:");
    // The hash is shown by its first seven characters.
    EXPECT_EQ(child<QLabel>(sheet, "commitSHA")->text(), "bbbbbbb");
    EXPECT_FALSE(child<QLabel>(sheet, "bisectMessage")->isVisible()) << "no message after a refresh";
    for (const char* name : {"markGoodButton", "markBadButton", "skipButton", "exitBisectButton"})
        EXPECT_TRUE(child<QPushButton>(sheet, name)->isEnabled()) << name;

    // git found the answer: HEAD may point anywhere, the culprit is what is shown.
    const QString culprit(40, u'c');
    // The current commit stays at the "b" hash while the log and the message name the "c" hash, so
    // the checks below fail if the sheet keeps showing the current commit.
    store->setBisectState(BisectState{
        .isActive = true,
        .currentSHA = tested,
        .currentSubject = "Refactor parser",
        .logLines = {"# bad: [" + culprit + "] Break the build", "# first bad commit: [" + culprit + "] Break the build"},
        .lastMessage = culprit + " is the first bad commit"});
    EXPECT_EQ(child<QLabel>(sheet, "commitCaption")->text(), "First Bad Commit:");
    EXPECT_EQ(child<QLabel>(sheet, "commitSHA")->text(), "ccccccc");
    EXPECT_TRUE(child<QLabel>(sheet, "commitSubject")->text().startsWith("Break the build"));
    EXPECT_TRUE(child<QLabel>(sheet, "bisectMessage")->isVisible());
    // Once the answer is known there is nothing left to mark, but the session still has to be
    // ended, so only the exit stays available.
    EXPECT_FALSE(child<QPushButton>(sheet, "markGoodButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(sheet, "exitBisectButton")->isEnabled());

    store->setBisectState(BisectState::inactive());
    EXPECT_TRUE(child<QWidget>(sheet, "badRefField")->isVisible()) << "a session ended elsewhere shows the form";
}
