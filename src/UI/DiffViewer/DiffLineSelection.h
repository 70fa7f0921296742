#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QSet>
#include <QUuid>

#include <optional>

// The changed lines picked in the code area of a file's diff, for staging, unstaging or discarding, and the
// gestures that pick them. One selection for all hunks of the file; only additions and deletions ever go
// in. Positions are y offsets inside a hunk's stack of equally tall rows (0 at the top of its first row),
// so a press is mapped to a row by arithmetic alone.
//
// A press that stays within its row and moves at most 5 points is a click: on release it toggles the
// changed line (a shift-click adds the range from the anchor instead), and a click on a context line
// empties the selection. A press that reaches another row or moves further is a drag: the range from the
// pressed row to the pointer replaces the selection, or is added to it when the command key was down at
// the press; the selection follows the pointer until release, which moves the anchor.
class DiffLineSelection {
public:
    static constexpr qreal clickSlop = 5;

    const QSet<QUuid>& selectedLineIDs() const { return m_selectedLineIDs; }
    const std::optional<QUuid>& lastClickedLineID() const { return m_lastClickedLineID; }
    bool isDragging() const { return m_didDragAcrossLines; }

    // The file shown changed: nothing stays selected and the anchor goes.
    void reset();
    void remove(const QSet<QUuid>& lineIDs);

    void dragChanged(const DiffHunk& hunk, qreal startY, qreal currentY, qreal totalHeight, bool commandDown);
    void dragEnded(const DiffHunk& hunk, qreal endY, qreal totalHeight, bool shiftDown);
    void clickLineCode(const DiffLine& line, const DiffHunk& hunk, bool shiftDown);

private:
    QSet<QUuid> m_selectedLineIDs;
    std::optional<QUuid> m_lastClickedLineID;
    std::optional<int> m_dragAnchorIndex;
    std::optional<QUuid> m_dragHunkID;
    QSet<QUuid> m_dragInitialSelection;
    bool m_dragAdditive = false;
    bool m_didDragAcrossLines = false;
};
