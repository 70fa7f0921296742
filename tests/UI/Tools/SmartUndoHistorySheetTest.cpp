/*
 * Runs the undo history sheet against the fixture's store: actions are recorded in the store, and
 * the tests read what the sheet then shows. The undo button of a row is painted by the row
 * delegate and is no widget, so it is clicked through the list's viewport, at the rectangle the
 * delegate gives for that row. The sheet closes at the click, while the undo itself ends later, so
 * its effect on the repository is waited for.
 */
#include "UI/RefSheets/RefSheetTestSupport.h"

#include "ToolSheetTestSupport.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/Tools/SmartUndoHistorySheet.h"
#include "UI/Tools/UndoActionRowDelegate.h"

#include <QPushButton>

namespace {

using SmartUndoHistorySheetTest = RefSheetTest;

GitUndoAction action(GitUndoAction::Kind kind, const QString& title) {
    return {.kind = kind, .title = title, .detail = "How it is undone", .timestamp = QDateTime::currentDateTimeUtc()};
}

}  // namespace

TEST_F(SmartUndoHistorySheetTest, ShowsTheStackNewestFirstAndFollowsIt) {
    SmartUndoHistorySheet sheet(*store);
    present(sheet);
    auto* empty = child<ContentUnavailableView>(sheet, "undoHistoryEmpty");
    auto* list = child<QListView>(sheet, "undoHistoryList");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), "No Recorded Session Actions Yet");
    EXPECT_TRUE(empty->description().contains("1-click Undo (Ctrl+Alt+Z)")) << empty->description().toStdString();
    EXPECT_TRUE(child<QPushButton>(sheet, "openReflogButton")->isVisible());

    // These 25 commits and the merge below make 26 records, but the list must still hold 25 rows,
    // so one gives way. The merge, recorded last, must be the first of the stack.
    for (int index = 0; index < 25; ++index)
        store->recordUndoAction(action(GitUndoAction::Kind::commit, QStringLiteral("Commit %1").arg(index)));
    store->recordUndoAction(action(GitUndoAction::Kind::merge, "Merged topic"));
    EXPECT_FALSE(empty->isVisible());
    ASSERT_EQ(list->model()->rowCount(), 25);
    EXPECT_EQ(store->undoStack().first().title, "Merged topic");
}

TEST_F(SmartUndoHistorySheetTest, UndoNowOnTheFirstRowUndoesItAndCloses) {
    const QString base = repo->commitFile("a.txt", "a\n", "Base");
    activate(*repo);
    store->recordUndoAction(action(GitUndoAction::Kind::stashSave, "Older"));
    GitUndoAction merge = action(GitUndoAction::Kind::merge, "Merged topic");
    merge.previousHeadSHA = base;
    merge.leftBranchName = "main";
    // An ordinary commit plays the merge. The undo must bring HEAD from it back to `base`, the
    // commit before it.
    merge.leftHeadSHA = repo->commitFile("m.txt", "m\n", "Merge");
    store->recordUndoAction(merge);
    reload();

    SmartUndoHistorySheet sheet(*store);
    present(sheet);
    auto* list = child<QListView>(sheet, "undoHistoryList");
    auto* delegate = qobject_cast<UndoActionRowDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The second row has no button: a click where the first row's is does nothing there.
    clickIn(*list, delegate->undoButtonRect(rowOption(*list, 1)));
    EXPECT_EQ(store->undoStack().size(), 2);
    EXPECT_TRUE(sheet.isVisible());

    clickIn(*list, delegate->undoButtonRect(rowOption(*list, 0)));
    EXPECT_FALSE(sheet.isVisible());
    // Both conditions are needed: HEAD can reach `base` before the operation has ended, and the
    // stack is read right after.
    ASSERT_TRUE(waitFor([&] { return !store->isRunningGitOperation() && repo->head() == base; }));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().first().title, "Older");
}

TEST_F(SmartUndoHistorySheetTest, OpenFullReflogClosesAndHandsOverToTheReflog) {
    repo->commitFile("a.txt", "a\n", "Base");
    activate(*repo);
    SmartUndoHistorySheet sheet(*store);
    present(sheet);
    child<QPushButton>(sheet, "openReflogButton")->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(store->isReflogSheetPresented());
}
