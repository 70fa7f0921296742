/*
 * Feeds runs into the process-wide git log and checks how the console follows it: count text,
 * rows, expansion of one row, clearing, and the painted status marks. Data goes one way, from the
 * log through the model to the list, and the tests look at each of these ends. Rows are newest
 * first, so the run logged last is row 0. Because the log outlives a test, the fixture clears it
 * before and after each one.
 */
#include "Core/GitEngine/GitActivityLog.h"
#include "UI/ActivityConsole/GitActivityConsoleModel.h"
#include "UI/ActivityConsole/GitActivityConsoleView.h"

#include <gtest/gtest.h>

#include <iterator>

#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

class GitActivityConsoleViewTest : public ::testing::Test {
protected:
    // The console member is constructed before this runs, so it already exists when the log is
    // cleared. Showing it gives the rows real rectangles, which clicks and grabs need.
    void SetUp() override {
        GitActivityLog::shared().clear();
        console.resize(800, 400);
        console.show();
    }
    void TearDown() override { GitActivityLog::shared().clear(); }

    // Records a run directly in the log, without starting git. Exit code 0 and no output are the
    // defaults; a test that expands a row for its text passes its own.
    static void logRun(const QString& subcommand, int exitCode = 0, const QString& out = {}, const QString& err = {}) {
        GitActivityLog::shared().record(
            GitCommandLogEntry::forRun({subcommand}, QStringLiteral("/tmp/repo"), exitCode, 12, out, err));
    }

    QString countText() const { return console.findChild<QLabel*>("consoleCount")->text(); }
    QPushButton* clearButton() const { return console.findChild<QPushButton*>("clearLogButton"); }
    QListView* list() const { return console.findChild<QListView*>("consoleList"); }
    // Null while no row has its output open, which the expansion test uses to see that the editor
    // is gone.
    QTextEdit* detail() const { return console.findChild<QTextEdit*>("consoleEntryDetail"); }
    void clickRow(int row) const {
        // visualRect() is in viewport coordinates, so the click has to go to the viewport and not
        // to the list itself.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(list()->model()->index(row, 0)).center());
    }

    GitActivityConsoleView console;
};

TEST_F(GitActivityConsoleViewTest, ShowsTheEmptyStateUntilSomethingRuns) {
    EXPECT_EQ(countText(), "0 commands executed");
    EXPECT_FALSE(clearButton()->isEnabled());
    EXPECT_TRUE(console.findChild<QLabel*>("consoleEmptyState")->isVisible());
    logRun("status");
    EXPECT_EQ(countText(), "1 commands executed");
    EXPECT_TRUE(clearButton()->isEnabled());
    EXPECT_TRUE(list()->isVisible());
}

TEST_F(GitActivityConsoleViewTest, FollowsTheLogByInsertingAndRemovingRows) {
    auto& model = console.model();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // The log keeps 200 entries, so the 205 runs push out the first five: row 0 is run-204 and row
    // 199 is run-5. The count still says 205, as it counts runs and not rows.
    for (int run = 0; run < 205; ++run) logRun(QStringLiteral("run-%1").arg(run));
    EXPECT_EQ(model.rowCount(), GitActivityLog::maxEntries);
    EXPECT_EQ(countText(), "205 commands executed \u00B7 last 200 shown");
    EXPECT_EQ(model.entry(0).command, "git run-204");
    EXPECT_EQ(model.entry(199).command, "git run-5");
    // One insertion signal per run, and one removal for each of the five dropped entries.
    EXPECT_EQ(inserted.size(), 205);
    EXPECT_EQ(removed.size(), 5);
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_EQ(model.entry(row), GitActivityLog::shared().entries().at(row)) << row;
    // A reset would make the view lose its place and selection. Checked before clear(), so nothing
    // is said here about how clearing reaches the model.
    EXPECT_EQ(resets.size(), 0);
    GitActivityLog::shared().clear();
    logRun("status");
    EXPECT_EQ(countText(), "1 commands executed") << "clearing starts the count afresh";
}

TEST_F(GitActivityConsoleViewTest, ExpandsOneRowAtATimeWithItsOutput) {
    logRun("fetch", 1, "some output", "fatal: <b>denied</b>");
    logRun("status");
    auto& model = console.model();
    // "status" was logged later and took row 0, which moved "fetch" to row 1.
    const int fetchRow = 1;
    // Measured while collapsed, as the base for the growth check below.
    const int rowHeight = list()->visualRect(model.index(fetchRow, 0)).height();

    clickRow(fetchRow);
    EXPECT_EQ(model.expandedEntryID(), model.entry(fetchRow).id);
    // Lets the view react to the click before the editor is looked for.
    QApplication::processEvents();
    ASSERT_NE(detail(), nullptr);
    // The tags must survive as typed: an editor that read the text as HTML would drop them from
    // its plain text.
    EXPECT_EQ(detail()->toPlainText(), "fatal: <b>denied</b>\nsome output");  // plain text, error first
    EXPECT_GT(list()->visualRect(model.index(fetchRow, 0)).height(), rowHeight);

    // A row without output expands to nothing more; it takes the expansion from the other row.
    clickRow(0);
    EXPECT_EQ(model.expandedEntryID(), model.entry(0).id);
    // An object due for deferred deletion can still be found as a child until that event is
    // delivered, so it is delivered here by force.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed detail editor
    EXPECT_EQ(detail(), nullptr);
    // A second click on the open row closes it.
    clickRow(0);
    EXPECT_EQ(model.expandedEntryID(), std::nullopt);
}

TEST_F(GitActivityConsoleViewTest, ClearEmptiesTheLogAndLaterRunsComeInCollapsed) {
    logRun("fetch", 0, "", "From origin");
    clickRow(0);
    // Without an expanded row at this point, the check after clearing would pass for no reason.
    ASSERT_TRUE(console.model().expandedEntryID().has_value());
    QTest::mouseClick(clearButton(), Qt::LeftButton);
    EXPECT_TRUE(GitActivityLog::shared().entries().isEmpty());
    EXPECT_EQ(countText(), "0 commands executed");
    EXPECT_EQ(console.model().expandedEntryID(), std::nullopt);
    logRun("status");
    EXPECT_FALSE(console.model().data(console.model().index(0), GitActivityConsoleModel::isExpandedRole).toBool());
}

// The status mark is git's exit as it was: a `diff --quiet` that exited 1 without a word is no success,
// even though its caller accepts that status. Read from the painted pixels of each row's mark.
TEST_F(GitActivityConsoleViewTest, TheStatusMarkShowsGitsExitAsItWas) {
    struct Case { QStringList arguments; int exitCode; bool green; };
    const Case cases[] = {{{"diff", "--quiet"}, 1, false},
                          {{"config", "user.signingkey"}, 1, false},
                          {{"show-ref", "--verify", "--quiet", "refs/heads/x"}, 1, false},
                          {{"status"}, 0, true}};
    for (const Case& c : cases)
        GitActivityLog::shared().record(
            GitCommandLogEntry::forRun(c.arguments, QStringLiteral("/tmp/repo"), c.exitCode, 12, {}, {}));
    QApplication::processEvents();
    const QImage painted = list()->viewport()->grab().toImage();
    // Turns a case's index into its row: of four cases, the first is in row 3 and the last in row
    // 0.
    const int count = int(std::size(cases));
    for (int index = 0; index < count; ++index) {
        const Case& c = cases[index];
        const QRect row = list()->visualRect(list()->model()->index(count - 1 - index, 0));  // newest first
        int reddish = 0;
        int greenish = 0;
        const qreal ratio = painted.devicePixelRatio();
        // Samples a box of 12 by 11 logical pixels near the row's left edge, so the colours of the
        // text further right do not count.
        for (int y = row.center().y() - 5; y <= row.center().y() + 5; ++y) {
            for (int x = row.left() + 12; x <= row.left() + 23; ++x) {
                // The grab is in device pixels: at a ratio of 2, logical x 20 is read at 40.
                const QColor pixel = painted.pixelColor(QPoint(int(x * ratio), int(y * ratio)));
                // Skips greys and faint edge pixels. It also keeps out colourless ones, whose hue
                // is -1 and would count as red below.
                if (pixel.hsvSaturation() < 100) continue;
                const int hue = pixel.hsvHue();
                // Red lies at both ends of the hue circle, so 350 and 10 both count.
                if (hue < 25 || hue > 335) ++reddish;
                if (hue > 80 && hue < 170) ++greenish;
            }
        }
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // More than 10 pixels of the expected colour show that the mark is there; not one of the
        // other may appear.
        EXPECT_GT(c.green ? greenish : reddish, 10);
        EXPECT_EQ(c.green ? reddish : greenish, 0);
    }
}

}  // namespace
