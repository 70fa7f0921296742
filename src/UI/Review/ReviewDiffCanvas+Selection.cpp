/*
 * Turns mouse points into text positions and the selection into text for the clipboard. A position
 * is a line index running through all hunks plus a column in character cells, where a tab takes
 * four, so columns must pass through characterAtColumn before they index a string. Anchor and head
 * may lie in either order after a drag, so each reader sorts them first.
 */
#include "UI/Review/ReviewDiffCanvas.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The index of the character that starts at character cell `column` (tabs take four cells); a column inside
// a tab counts as the tab's start.
qsizetype characterAtColumn(QStringView text, int column) {
    int cells = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const int width = text[index] == u'\t' ? 4 : 1;
        if (cells + width > column) return index;
        cells += width;
    }
    return text.size();
}

}  // namespace

ReviewDiffCanvas::LineRef ReviewDiffCanvas::lineRefAt(int lineIndex) const {
    const auto after = std::upper_bound(m_hunkFirstLine.cbegin(), m_hunkFirstLine.cend(), lineIndex);
    const int hunk = int(after - m_hunkFirstLine.cbegin()) - 1;
    return {hunk, lineIndex - m_hunkFirstLine[hunk]};
}

std::optional<ReviewDiffCanvas::CodePosition> ReviewDiffCanvas::codePositionAt(const QPoint& viewportPoint) const {
    const int contentY = viewportPoint.y() + verticalScrollBar()->value();
    const int index = rowAt(contentY);
    if (index < 0 || m_rows[index].kind != Row::Kind::line) return std::nullopt;
    const Row& row = m_rows[index];
    const int rowHeight = m_textHeight + 4;
    const int columnsPerRow = codeColumnsPerRow();
    // A wrapped line covers several text rows; the clamp keeps the point within those of this
    // line.
    const int wrap = std::clamp((contentY - row.top) / rowHeight, 0, row.height / rowHeight - 1);
    // Rounds to the nearest cell border, so the right half of a character counts as the position
    // after it.
    const int cell = std::clamp(int(std::lround((viewportPoint.x() - codeLeft) / m_charWidth)), 0, columnsPerRow);
    const int line = lineIndexOf(row.ref);
    // With 80 columns per row, cell 5 of the second text row is column 85, cut back to the line's
    // end if that comes sooner.
    return CodePosition{line, std::min(m_lineColumns[line], wrap * columnsPerRow + cell)};
}

std::pair<int, int> ReviewDiffCanvas::selectedColumns(int lineIndex) const {
    if (!hasSelection()) return {0, 0};
    const auto [start, end] = std::minmax(m_selectionAnchor, m_selectionHead);
    if (lineIndex < start.line || lineIndex > end.line) return {0, 0};
    return {lineIndex == start.line ? start.column : 0, lineIndex == end.line ? end.column : m_lineColumns[lineIndex]};
}

QString ReviewDiffCanvas::selectedText() const {
    if (!hasSelection()) return {};
    const auto [start, end] = std::minmax(m_selectionAnchor, m_selectionHead);
    QStringList lines;
    for (int index = start.line; index <= end.line; ++index) {
        const QString& content = lineAt(lineRefAt(index)).content;
        const auto [first, last] = selectedColumns(index);
        // A selection that starts inside a tab includes the tab, while one that ends inside it
        // leaves it out.
        const qsizetype from = characterAtColumn(content, first);
        lines.append(content.mid(from, characterAtColumn(content, last) - from));
    }
    return lines.join(u'\n');
}

void ReviewDiffCanvas::clearSelection() {
    // Ends a drag even when nothing has been selected yet, hence before the early return.
    m_isSelecting = false;
    if (!hasSelection()) return;
    m_selectionAnchor = m_selectionHead = {};
    viewport()->update();
}

void ReviewDiffCanvas::copySelection() const {
    if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void ReviewDiffCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_isSelecting = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ReviewDiffCanvas::keyPressEvent(QKeyEvent* event) {
    // Without a selection the key goes on to the base class.
    if (event->matches(QKeySequence::Copy) && hasSelection()) {
        copySelection();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ReviewDiffCanvas::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"), [this] { copySelection(); });
    copy->setEnabled(hasSelection());
    const int contentY = event->pos().y() + verticalScrollBar()->value();
    if (const int index = rowAt(contentY); index >= 0 && m_rows[index].kind == Row::Kind::thread) {
        if (const auto comment = commentAt(m_rows[index], contentY)) {
            menu.addAction(QStringLiteral("Copy Comment"),
                           [body = comment->body] { QGuiApplication::clipboard()->setText(body); });
        }
    }
    menu.exec(event->globalPos());
}
