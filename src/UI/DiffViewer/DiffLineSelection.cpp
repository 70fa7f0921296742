/*
 * Keeps the set of picked changed lines and turns press, move and release positions into changes
 * to it. dragChanged must run before dragEnded, because it records the pressed row, the selection
 * at that moment and the command key; dragEnded then either settles a drag or hands a click to
 * clickLineCode. Lines are remembered by id, while the anchor row of a running gesture is an index
 * into its hunk.
 */
#include "UI/DiffViewer/DiffLineSelection.h"

#include "UI/DiffViewer/DiffHunkPairing.h"

#include <algorithm>
#include <cmath>

namespace {

bool isChanged(const DiffLine& line) { return line.kind != DiffLine::Kind::context; }

// The ids of the changed lines from row `from` to row `to`, both included, in either order.
QSet<QUuid> changedLineIDs(const DiffHunk& hunk, int from, int to) {
    QSet<QUuid> ids;
    for (int row = std::min(from, to); row <= std::max(from, to) && row < hunk.lines.size(); ++row)
        if (isChanged(hunk.lines[row])) ids.insert(hunk.lines[row].id);
    return ids;
}

int rowOf(const DiffHunk& hunk, const QUuid& lineID) {
    const auto found = std::find_if(hunk.lines.begin(), hunk.lines.end(),
                                    [&](const DiffLine& line) { return line.id == lineID; });
    return found == hunk.lines.end() ? -1 : int(found - hunk.lines.begin());
}

}  // namespace

void DiffLineSelection::reset() {
    m_selectedLineIDs.clear();
    m_lastClickedLineID.reset();
}

void DiffLineSelection::remove(const QSet<QUuid>& lineIDs) { m_selectedLineIDs.subtract(lineIDs); }

void DiffLineSelection::dragChanged(const DiffHunk& hunk, qreal startY, qreal currentY, qreal totalHeight,
                                    bool commandDown) {
    const int lineCount = int(hunk.lines.size());
    // dragEnded clears the anchor, so the first move after a release lands here, as does a change
    // of hunk.
    if (m_dragHunkID != hunk.id || !m_dragAnchorIndex) {
        m_dragHunkID = hunk.id;
        m_dragAnchorIndex = DiffHunkPairing::rowIndex(startY, lineCount, totalHeight);
        m_dragInitialSelection = m_selectedLineIDs;
        m_dragAdditive = commandDown;
        m_didDragAcrossLines = false;
    }
    const int current = DiffHunkPairing::rowIndex(currentY, lineCount, totalHeight);
    // The flag stays set until release, so returning to the pressed row does not turn a drag back
    // into a click.
    if (current != *m_dragAnchorIndex || std::abs(currentY - startY) > clickSlop) m_didDragAcrossLines = true;
    if (!m_didDragAcrossLines) return;
    const QSet<QUuid> range = changedLineIDs(hunk, *m_dragAnchorIndex, current);
    // The range is joined to the selection as it was at the press, not to the current one, so
    // pulling back shrinks it: from row 2 to 6 and back to 4 leaves rows 2 to 4.
    m_selectedLineIDs = m_dragAdditive ? QSet<QUuid>(m_dragInitialSelection).unite(range) : range;
}

void DiffLineSelection::dragEnded(const DiffHunk& hunk, qreal endY, qreal totalHeight, bool shiftDown) {
    if (m_dragAnchorIndex && !hunk.lines.isEmpty()) {
        if (m_didDragAcrossLines) {
            // This may be a context line; it still serves as the anchor of a later shift-click.
            m_lastClickedLineID = hunk.lines[DiffHunkPairing::rowIndex(endY, int(hunk.lines.size()), totalHeight)].id;
        } else if (*m_dragAnchorIndex < hunk.lines.size()) {
            const DiffLine& line = hunk.lines[*m_dragAnchorIndex];
            if (isChanged(line)) {
                clickLineCode(line, hunk, shiftDown);
            } else {
                m_selectedLineIDs.clear();
                m_lastClickedLineID.reset();
            }
        }
    }
    m_dragAnchorIndex.reset();
    m_dragHunkID.reset();
    m_didDragAcrossLines = false;
}

void DiffLineSelection::clickLineCode(const DiffLine& line, const DiffHunk& hunk, bool shiftDown) {
    if (shiftDown && m_lastClickedLineID) {
        const int anchor = rowOf(hunk, *m_lastClickedLineID);
        const int clicked = rowOf(hunk, line.id);
        if (anchor >= 0 && clicked >= 0) {
            m_selectedLineIDs.unite(changedLineIDs(hunk, anchor, clicked));
            // The anchor stays put, so a further shift-click measures from the same line. An
            // anchor in another hunk gives -1 and falls through to a plain toggle.
            return;
        }
    }
    // QSet::remove returns false when the id was not there, which makes this a toggle.
    if (!m_selectedLineIDs.remove(line.id)) m_selectedLineIDs.insert(line.id);
    m_lastClickedLineID = line.id;
}
