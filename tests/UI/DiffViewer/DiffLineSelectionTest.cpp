/*
 * Checks which lines end up selected after clicks, shift-clicks and drags, and which staging
 * buttons that selection then offers. Hunks are built from strings of line kinds, and the gestures
 * are fed to the selection as plain y positions, with no widget involved. A gesture is one or more
 * drag changes followed by a drag end, and the anchor it leaves behind decides what a later
 * shift-click extends from.
 */
#include "UI/DiffViewer/DiffLineSelection.h"
#include "UI/DiffViewer/DiffStagingActions.h"

#include <gtest/gtest.h>

namespace {

// Gestures passes a hunk's height as its line count times this, so row 1 covers y 20 up to 40.
constexpr qreal rowHeight = 20;

// An 's' in `staged` marks the line at the same index; a shorter string leaves the rest unstaged.
// The hunk's own isStaged is not set here, so a test that needs it sets it afterwards.
DiffHunk stagedHunk(const char* kinds, const char* staged = "") {
    DiffHunk result;
    for (int i = 0; kinds[i]; ++i) {
        const DiffLine::Kind kind = kinds[i] == 'd' ? DiffLine::Kind::deletion : kinds[i] == 'a' ? DiffLine::Kind::addition : DiffLine::Kind::context;
        result.lines.append(DiffLine{.kind = kind, .content = QString::number(i),
                                     .isStaged = i < int(strlen(staged)) && staged[i] == 's'});
    }
    return result;
}

qreal middleOf(int row) { return row * rowHeight + rowHeight / 2; }

// One selection lives through all gestures of an instance, so each gesture starts from what the
// last one left.
struct Gestures {
    DiffLineSelection selection;

    // A press is a drag change that has not moved yet: start and current position are equal.
    void press(const DiffHunk& h, qreal y, bool command = false) {
        selection.dragChanged(h, y, y, h.lines.size() * rowHeight, command);
    }
    void move(const DiffHunk& h, qreal startY, qreal y, bool command = false) {
        selection.dragChanged(h, startY, y, h.lines.size() * rowHeight, command);
    }
    // Command has no place here: it is told by the drag changes before the release, while shift is
    // told at the end.
    void release(const DiffHunk& h, qreal y, bool shift = false) {
        selection.dragEnded(h, y, h.lines.size() * rowHeight, shift);
    }
    void click(const DiffHunk& h, int row, bool shift = false) {
        press(h, middleOf(row));
        release(h, middleOf(row), shift);
    }
    QSet<QUuid> ids(const DiffHunk& h, std::initializer_list<int> rows) const {
        QSet<QUuid> result;
        for (const int row : rows) result.insert(h.lines[row].id);
        return result;
    }
};

}  // namespace

TEST(DiffLineSelection, ClicksToggleChangedLinesAndContextClears) {
    const DiffHunk h = stagedHunk("cadc");
    Gestures g;
    g.click(h, 1);
    EXPECT_EQ(g.selection.selectedLineIDs(), g.ids(h, {1}));
    g.click(h, 2);
    EXPECT_EQ(g.selection.selectedLineIDs(), g.ids(h, {1, 2}));
    g.click(h, 1);
    EXPECT_EQ(g.selection.selectedLineIDs(), g.ids(h, {2}));
    // Row 0 is context: clicking it drops the anchor along with the selected lines.
    g.click(h, 0);
    EXPECT_TRUE(g.selection.selectedLineIDs().isEmpty());
    EXPECT_FALSE(g.selection.lastClickedLineID());
}

TEST(DiffLineSelection, SmallMovesStayClicksAndLargerOnesDrag) {
    const DiffHunk h = stagedHunk("caaaac");
    // A 4-point move inside row 1 is a click on release: the line toggles on.
    Gestures click;
    click.press(h, 21);
    click.move(h, 21, 25);
    EXPECT_FALSE(click.selection.isDragging());
    click.release(h, 25);
    EXPECT_EQ(click.selection.selectedLineIDs(), click.ids(h, {1}));

    // A 6-point move inside the same row is a drag: it selects the row and moves the anchor on release.
    Gestures drag;
    // Both 21 and 27 lie in row 1, so it is the distance that makes this a drag, not a change of
    // row.
    drag.press(h, 21);
    drag.move(h, 21, 27);
    EXPECT_TRUE(drag.selection.isDragging());
    drag.release(h, 27);
    EXPECT_EQ(drag.selection.selectedLineIDs(), drag.ids(h, {1}));
    EXPECT_EQ(drag.selection.lastClickedLineID(), h.lines[1].id);

    // A drag across rows follows the pointer, shrinking when it moves back, and skips context rows.
    Gestures across;
    across.press(h, middleOf(1));
    across.move(h, middleOf(1), middleOf(5));
    EXPECT_EQ(across.selection.selectedLineIDs(), across.ids(h, {1, 2, 3, 4}));
    // The range is taken anew from the start row to the pointer, so rows 3 and 4 drop out again.
    across.move(h, middleOf(1), middleOf(2));
    EXPECT_EQ(across.selection.selectedLineIDs(), across.ids(h, {1, 2}));
    across.release(h, middleOf(2));
    // The anchor is the row where the drag ended, 2, not row 1 where it began.
    EXPECT_EQ(across.selection.lastClickedLineID(), h.lines[2].id);
}

TEST(DiffLineSelection, ShiftClickExtendsFromTheAnchorAndNeverRemoves) {
    const DiffHunk h = stagedHunk("cadacadac");
    Gestures g;
    g.click(h, 2);
    // The range from 2 to 7 leaves out row 4, which is context, and the anchor stays at 2 for the
    // next shift-click.
    g.click(h, 7, /*shift*/ true);
    EXPECT_EQ(g.selection.selectedLineIDs(), g.ids(h, {2, 3, 5, 6, 7}));
    EXPECT_EQ(g.selection.lastClickedLineID(), h.lines[2].id);
    // The range is now 2 to 5, yet rows 6 and 7 stay selected.
    g.click(h, 5, /*shift*/ true);
    EXPECT_EQ(g.selection.selectedLineIDs(), g.ids(h, {2, 3, 5, 6, 7}));

    // With the anchor in another hunk, a shift-click toggles the clicked line alone and moves the anchor.
    const DiffHunk other = stagedHunk("aa");
    g.click(other, 1, /*shift*/ true);
    EXPECT_TRUE(g.selection.selectedLineIDs().contains(other.lines[1].id));
    EXPECT_FALSE(g.selection.selectedLineIDs().contains(other.lines[0].id));
    EXPECT_EQ(g.selection.lastClickedLineID(), other.lines[1].id);
}

TEST(DiffLineSelection, DragReplacesTheSelectionUnlessCommandWasHeld) {
    const DiffHunk first = stagedHunk("aa");
    const DiffHunk second = stagedHunk("aaa");
    for (const bool command : {false, true}) {
        Gestures g;
        // This line of the first hunk is what a plain drag in the second hunk must drop and a
        // command drag must keep.
        g.click(first, 0);
        g.press(second, middleOf(0), command);
        g.move(second, middleOf(0), middleOf(2), command);
        g.release(second, middleOf(2));
        QSet<QUuid> expected = g.ids(second, {0, 1, 2});
        if (command) expected.insert(first.lines[0].id);
        EXPECT_EQ(g.selection.selectedLineIDs(), expected) << "command " << command;
    }
}

TEST(DiffStagingActions, HunkButtonsFollowTheSelectionOfTheirHunk) {
    using A = DiffStagingActions::Action;
    const DiffHunk mixed = stagedHunk("cadac", "  s  ");
    const auto actions = [](const QList<DiffStagingActions::Button>& buttons) {
        QStringList titles;
        for (const auto& button : buttons) titles << button.title;
        return titles;
    };
    QSet<QUuid> none;
    EXPECT_EQ(actions(DiffStagingActions::hunkButtons(mixed, none)), (QStringList{"Discard", "Stage Hunk"}));
    // One unstaged and one staged line selected: only the unstaged actions, each counting one line.
    const QSet<QUuid> both{mixed.lines[1].id, mixed.lines[2].id};
    const auto buttons = DiffStagingActions::hunkButtons(mixed, both);
    EXPECT_EQ(actions(buttons), (QStringList{"Discard 1 Line", "Stage 1 Line"}));
    EXPECT_EQ(buttons[1].action, A::stageLines);
    EXPECT_EQ(buttons[1].lineIDs, QSet<QUuid>{mixed.lines[1].id});
    // With just the staged line selected, unstaging is offered and there is no discard.
    EXPECT_EQ(actions(DiffStagingActions::hunkButtons(mixed, {mixed.lines[2].id})), QStringList{"Unstage 1 Line"});
    // All context: nothing to discard.
    EXPECT_EQ(actions(DiffStagingActions::hunkButtons(stagedHunk("cc"), none)), QStringList{"Stage Hunk"});
    // Both the lines and the hunk are marked as staged here, which replaces the hunk's stage and
    // discard buttons with a single one.
    DiffHunk staged = stagedHunk("ad", "ss");
    staged.isStaged = true;
    EXPECT_EQ(actions(DiffStagingActions::hunkButtons(staged, none)), QStringList{"Unstage Hunk"});
}

TEST(DiffStagingActions, FileButtonCountsAcrossHunks) {
    FileChange file{.hunks = {stagedHunk("aa", "s "), stagedHunk("cdd")}};
    const auto& a = file.hunks[0].lines;
    const auto& b = file.hunks[1].lines;
    // Of the five ids, a[0] is already staged and b[0] is context, which leaves three lines to
    // stage across the two hunks.
    const auto button = DiffStagingActions::selectedLinesButton(file, {a[0].id, a[1].id, b[1].id, b[2].id, b[0].id});
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title, "Stage 3 Lines");
    EXPECT_EQ(button->lineIDs, (QSet<QUuid>{a[1].id, b[1].id, b[2].id}));
    EXPECT_EQ(DiffStagingActions::selectedLinesButton(file, {a[0].id})->title, "Unstage 1 Line");
    // A context line alone, or an id the file does not hold, gives no button at all.
    EXPECT_FALSE(DiffStagingActions::selectedLinesButton(file, {b[0].id}));
    EXPECT_FALSE(DiffStagingActions::selectedLinesButton(file, {QUuid::createUuid()}));
}
