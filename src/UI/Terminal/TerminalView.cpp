/*
 * Shows a grid of character cells read from the screen model and sends user input back to it.
 * Model changes start a short timer that ends in a repaint, while keys and pastes go straight to
 * the model and then return the view to live output. Scrolling and selection share the model's
 * running line numbers rather than rows of the widget, so both stay on their text as the view
 * moves; topLine() converts between the two. The cell size set by setTerminalFont() underlies the
 * grid size, mouse hits and painting. The view never resizes the model itself, it only emits
 * gridSizeChanged().
 */
#include "UI/Terminal/TerminalView.h"

#include "UI/Terminal/TerminalPalette.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int frameInterval = 16;  // milliseconds: about 60 paints a second at most

bool isCopyShortcut(const QKeyEvent& event) {
    return event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_C;
}

bool isPasteShortcut(const QKeyEvent& event) {
    return (event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_V) ||
           (event.modifiers() == Qt::ShiftModifier && event.key() == Qt::Key_Insert);
}

// Keys the terminal takes before the application's shortcuts: plain typing, Ctrl with a letter or a
// control sign (Ctrl+R, Ctrl+L, Ctrl+[), and the named keys. Ctrl+Shift and other combinations stay
// with the application, so its menu shortcuts (Ctrl+` hides the panel) keep working in the terminal.
bool takesBeforeShortcuts(const QKeyEvent& event) {
    // Keypad keys carry an extra modifier flag; without dropping it, keypad digits would not count
    // as plain typing.
    const auto modifiers = event.modifiers() & ~(Qt::KeypadModifier);
    // Alt alone counts too, so Alt with a letter goes to the terminal ahead of an application
    // shortcut on the same keys.
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::AltModifier) return true;
    if (modifiers != Qt::ControlModifier) return false;
    const int key = event.key();
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight ||
           key == Qt::Key_Backslash || key == Qt::Key_Space || key == Qt::Key_At;
}

}  // namespace

TerminalView::TerminalView(TerminalScreen& screen, QWidget* parent) : QWidget(parent), m_screen(screen) {
    setObjectName("terminalView");
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the widget before painting, so paintEvent() has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    setMinimumSize(200, 80);
    // Single shot, and not restarted while running: the first change starts the wait and later
    // ones within it share the same repaint. Restarting it each time would hold off painting for
    // as long as output kept coming.
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(frameInterval);
    connect(&m_repaintTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&m_screen, &TerminalScreen::changed, this, &TerminalView::scheduleRepaint);
}

void TerminalView::setTerminalFont(const QFont& font) {
    m_font = font;
    const QFontMetricsF metrics(m_font);
    // The lower bound of 1 keeps later divisions by the cell size valid for a font with empty
    // metrics. Rounding the height up, say 16.3 to 17, puts rows on whole pixels so their
    // backgrounds meet without seams.
    m_cellSize = QSizeF(std::max(1.0, metrics.horizontalAdvance(u'M')), std::max(1.0, std::ceil(metrics.lineSpacing())));
    m_ascent = metrics.ascent();
    updateGridSize();
    update();
}

qint64 TerminalView::topLine() const {
    return m_scrolledTopLine.value_or(m_screen.screenTopLine());
}

void TerminalView::scheduleRepaint() {
    // The history may have dropped the line the view is held at. If it was held at 100 and the
    // history now starts at 150, it moves to 150.
    if (m_scrolledTopLine && *m_scrolledTopLine < m_screen.firstLineNumber())
        m_scrolledTopLine = m_screen.firstLineNumber();
    if (!m_repaintTimer.isActive()) m_repaintTimer.start();
}

void TerminalView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateGridSize();
}

void TerminalView::updateGridSize() {
    // Only whole cells count: 805 by 490 pixels with cells of 8 by 16 give 100 columns and 30
    // rows, and the rest stays background. A tiny widget still reports one row and one column.
    const int rows = std::max(1, int(height() / m_cellSize.height()));
    const int columns = std::max(1, int(width() / m_cellSize.width()));
    if (rows == m_screen.rows() && columns == m_screen.columns()) return;
    emit gridSizeChanged(rows, columns);
}

void TerminalView::scrollBy(qint64 lines) {
    if (m_screen.isAlternateScreen()) return;  // a full-screen program's screen has no history above it
    // Negative counts go back into the history.
    const qint64 top = std::clamp(topLine() + lines, m_screen.firstLineNumber(), m_screen.screenTopLine());
    // Reaching the bottom clears the held line instead of storing it. With the screen's top at
    // 500, scrolling by -3 holds 497 and then by 10 follows the output again; a stored 500 would
    // stay behind as new lines arrive.
    m_scrolledTopLine = top >= m_screen.screenTopLine() ? std::nullopt : std::optional<qint64>(top);
    update();
}

void TerminalView::followOutput() {
    if (!m_scrolledTopLine) return;
    m_scrolledTopLine.reset();
    update();
}

bool TerminalView::event(QEvent* event) {
    // Qt asks with this event before it tries shortcuts; accepting it makes the key arrive as an
    // ordinary press in keyPressEvent().
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (takesBeforeShortcuts(*key)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    // The view's own combinations are tested before sendKey(), or the running program could
    // receive them as input.
    if (isCopyShortcut(*event)) return copySelection();
    if (isPasteShortcut(*event)) return pasteClipboard();
    if (event->modifiers() == Qt::ShiftModifier && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        scrollBy(event->key() == Qt::Key_PageUp ? -m_screen.rows() / 2 : m_screen.rows() / 2);
        return;
    }
    // A key the screen does not take goes to the base class, so a parent may handle it, and the
    // view stays where it was scrolled.
    if (!m_screen.sendKey(*event)) return QWidget::keyPressEvent(event);
    followOutput();
}

void TerminalView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 40;  // three lines per notch
    if (steps != 0) scrollBy(-steps);
    // Accepted even when nothing moved, so a scrolling parent does not move instead.
    event->accept();
}

TerminalPosition TerminalView::positionAt(QPointF point) const {
    // Clamping maps a drag outside the widget to the nearest edge cell.
    const int row = std::clamp(int(point.y() / m_cellSize.height()), 0, m_screen.rows() - 1);
    const int column = std::clamp(int(point.x() / m_cellSize.width()), 0, m_screen.columns() - 1);
    return {topLine() + row, column};
}

void TerminalView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        // Both ends on one cell count as no selection, so a plain click clears the old one and a
        // new one begins when the drag reaches another cell.
        m_selectionStart = m_selectionEnd = positionAt(event->position());
        update();
    } else if (event->button() == Qt::MiddleButton) {
        const QString text = QApplication::clipboard()->text(QClipboard::Selection);
        if (!text.isEmpty()) {
            m_screen.paste(text);
            followOutput();
        }
    }
}

void TerminalView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !m_selectionStart) return;
    // Scrolls before the end is worked out, since positionAt() reads topLine(): the selection then
    // takes in the line just revealed. Each move event beyond the edge scrolls one line.
    if (event->position().y() < 0) scrollBy(-1);
    if (event->position().y() > height()) scrollBy(1);
    m_selectionEnd = positionAt(event->position());
    update();
}

void TerminalView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hasSelection()) return;
    // Only the separate selection clipboard is written, where the platform has one; the ordinary
    // clipboard keeps its content until an explicit copy.
    if (QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

void TerminalView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copy"), this, &TerminalView::copySelection);
    copy->setEnabled(hasSelection());
    QAction* paste = menu.addAction(QStringLiteral("Paste"), this, &TerminalView::pasteClipboard);
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    // exec() returns once the menu closes, which is why the menu can live on the stack.
    menu.exec(event->globalPos());
}

QString TerminalView::selectedText() const {
    if (!hasSelection()) return {};
    // A drag may run backwards, so the ends are put in order first.
    auto [from, to] = std::minmax(*m_selectionStart, *m_selectionEnd);
    return m_screen.text(from, to);
}

void TerminalView::copySelection() {
    if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void TerminalView::pasteClipboard() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    m_screen.paste(text);
    followOutput();
}

bool TerminalView::isSelected(qint64 line, int column) const {
    if (!hasSelection()) return false;
    const auto [from, to] = std::minmax(*m_selectionStart, *m_selectionEnd);
    const TerminalPosition position{line, column};
    // Both ends are included: a drag from column 5 back to column 3 of a line selects 3, 4 and 5.
    return from <= position && position <= to;
}

void TerminalView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Focus decides whether the caret is filled or outlined, so either change needs a repaint.
    update();
}

void TerminalView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TerminalView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), TerminalPalette::background());
    painter.setFont(m_font);
    const qint64 top = topLine();
    // Lines go over the background fill and the caret over the lines; the order matters because
    // each covers what lies beneath.
    for (int row = 0; row < m_screen.rows(); ++row) paintLine(painter, top + row, row * m_cellSize.height());
    paintCaret(painter);
}

// One line, in runs of cells that share their look, so text is drawn a run at a time.
void TerminalView::paintLine(QPainter& painter, qint64 line, qreal y) const {
    const QColor selection = TerminalPalette::selection();
    int column = 0;
    while (column < m_screen.columns()) {
        const TerminalCell first = m_screen.cell(line, column);
        const int runStart = column;
        QString text = first.text.isEmpty() ? QStringLiteral(" ") : first.text;
        column += first.width;
        // A wide cell forms a run of its own, and adding its width has already stepped over the
        // columns it covers.
        const bool wide = first.width > 1;
        while (!wide && column < m_screen.columns()) {
            const TerminalCell next = m_screen.cell(line, column);
            if (next.width != 1 || next.foreground != first.foreground || next.background != first.background ||
                next.bold != first.bold || next.italic != first.italic || next.underline != first.underline ||
                next.strikeOut != first.strikeOut) {
                break;
            }
            text += next.text.isEmpty() ? QStringLiteral(" ") : next.text;
            ++column;
        }
        const QRectF runRect(runStart * m_cellSize.width(), y, (column - runStart) * m_cellSize.width(),
                             m_cellSize.height());
        // paintEvent() has already filled the default background, so only other colours are
        // painted.
        if (first.background != TerminalPalette::background()) painter.fillRect(runRect, first.background);
        if (!text.trimmed().isEmpty()) {
            QFont font = m_font;
            font.setBold(first.bold);
            font.setItalic(first.italic);
            font.setUnderline(first.underline);
            font.setStrikeOut(first.strikeOut);
            painter.setFont(font);
            painter.setPen(first.foreground);
            // Cell by cell positions keep columns aligned even where the font lacks a glyph.
            if (wide) {
                painter.drawText(QPointF(runRect.left(), y + m_ascent), text);
            } else {
                qreal x = runRect.left();
                for (const QChar character : text) {
                    if (!character.isSpace() && !character.isLowSurrogate())
                        painter.drawText(QPointF(x, y + m_ascent), QString(character));
                    if (!character.isHighSurrogate()) x += m_cellSize.width();
                }
            }
        }
        // Tested cell by cell because a selection can begin or end inside a run. The tint goes on
        // top of the glyphs, so it relies on a colour they show through.
        for (int selected = runStart; selected < column; ++selected) {
            if (isSelected(line, selected))
                painter.fillRect(QRectF(selected * m_cellSize.width(), y, m_cellSize.width(), m_cellSize.height()),
                                 selection);
        }
    }
}

void TerminalView::paintCaret(QPainter& painter) const {
    if (!m_screen.isCursorVisible()) return;
    const qint64 caretLine = m_screen.screenTopLine() + m_screen.cursor().y();
    // With the screen's top at 500 and the cursor on its row 10, a view held at 495 shows the
    // caret on row 15; in a view of 24 rows held at 480 it would be row 30, so it is not drawn.
    const qint64 row = caretLine - topLine();
    if (row < 0 || row >= m_screen.rows()) return;
    const QRectF cell(m_screen.cursor().x() * m_cellSize.width(), row * m_cellSize.height(), m_cellSize.width(),
                      m_cellSize.height());
    if (!hasFocus()) {
        painter.setPen(QPen(TerminalPalette::caret(), 1));
        painter.setBrush(Qt::NoBrush);
        // A one pixel pen is centred on its path, so the half pixel inset keeps the outline inside
        // the cell.
        painter.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    painter.fillRect(cell, TerminalPalette::caret());
    // The filled caret has covered the character, so it is drawn again in the background colour.
    const TerminalCell under = m_screen.cell(caretLine, m_screen.cursor().x());
    if (under.text.trimmed().isEmpty()) return;
    painter.setPen(TerminalPalette::background());
    painter.drawText(QPointF(cell.left(), cell.top() + m_ascent), under.text);
}
